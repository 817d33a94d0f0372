#pragma once
#include <string>

#include "core/app.h"

namespace fw::info {

// Shows the aircraft's position on the map window.
void DisplayMap(App& app);
// The weather line for an airport into weather.destinationWeather.
void FetchAirportWeather(App& app, const std::string& airport);

// Registers the map window's handlers and the main window's map check box and movie picture.
// Call it before the settings are loaded, so that the stored map choices run their handlers and
// the map window's design values are the ones it comes back with after each close.
void WireInfo(App& app);

}  // namespace fw::info
