#include "info/info.h"

namespace fw::info {

// Not built yet: the map and the weather come with their own windows and pages.
void DisplayMap(App&) {}
void GetAptWeather(App&, const std::string&) {}

}  // namespace fw::info
