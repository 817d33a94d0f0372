#pragma once
#include <string>

#include "core/app.h"

namespace fw::simdata {

// Finds the aircraft.cfg section whose title equals the flight's aircraft title, reads the airline,
// flight number and cruise speed, lets the pilot confirm them (or enter them by hand), and shows
// the result on the main window. airline and flightNumber are changed in place.
void FindAirlineAndFlightNumber(App& app, const std::string& aircraftTitle, std::string& airline,
                                std::string& flightNumber);

}  // namespace fw::simdata
