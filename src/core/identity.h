#pragma once
// Who flies: the airline and flight number found in the aircraft's configuration, and the flight
// time estimated for the route. The aircraft search (simdata) and the monitor's identify and
// estimate steps write it; the report and the cabin read it.
#include <string>

namespace fw {

struct Identity {
    std::string airline;
    std::string flightNumber;
    std::string lastAircraftTitle;   // the aircraft the airline and flight number were searched for
    std::string lastAircraftFolder;  // the folder whose aircraft.cfg was examined last (kept between searches)
    float estimatedFlightHours = 0;  // 0 until the estimate arrives
    float cruiseSpeedKt = 0;         // the aircraft's cruise speed the estimate used; 0 until read
};

}  // namespace fw
