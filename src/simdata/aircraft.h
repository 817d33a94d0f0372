#pragma once
#include <string>

#include "core/app.h"

namespace fw::simdata {

// Finds the aircraft.cfg section whose title equals the flight's aircraft title, reads the airline,
// flight number and cruise speed, lets the pilot confirm them (or enter them by hand), and shows
// the result on the main window. strAirline and strFltNum are changed in place.
void GetAircraftCFGData(App& app, const std::string& strAircraftTitle, std::string& strAirline, std::string& strFltNum);

}  // namespace fw::simdata
