#include "settings/settings.h"

namespace fw::settings {

void GetRegSettings(App&) {}
void SaveRegSettings(App&) {}
void GetSettings(App&) {}

}  // namespace fw::settings
