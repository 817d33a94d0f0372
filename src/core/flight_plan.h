#pragma once
// The flight plan file the simulator uses for this flight and what was read from it. The monitor's
// flight plan step writes it; the snapshot and the report read it.
#include <cstdint>
#include <string>

namespace fw {

struct FlightPlan {
    std::string file;  // the plan file's path as the flight file names it
    std::string departure;
    std::string destination;
    std::int32_t cruiseAltitudeFt = 0;
    std::string routeType;  // "IFR" or "VFR"
};

}  // namespace fw
