#include "cabin/sound.h"

namespace fw::cabin {

void PlaySound2(App&, const std::string&, int) {}

}  // namespace fw::cabin
