#pragma once
#include <string>

#include "shell/app.h"

namespace fw::info {

// Shows the aircraft's position on the map window.
void DisplayMap(App& app);
// The weather line for an airport into strAptWeather.
void GetAptWeather(App& app, const std::string& strAptICAO_IN);

}  // namespace fw::info
