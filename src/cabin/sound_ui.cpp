#include "cabin/sound.h"

namespace fw::cabin {

// Interface sounds are not played yet.
void PlaySound(App&, const std::string&, int) {}

}  // namespace fw::cabin
