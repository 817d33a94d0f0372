#pragma once
// Values that live for one monitoring tick only: read from this tick's flight file, or built
// during the tick for its report. They start empty on every tick.
#include <cstdint>
#include <optional>
#include <string>

namespace fw::monitor {

struct TickData {
    std::int32_t agl = 0;                   // height above ground, feet
    std::optional<double> taxiRouteLength;  // empty when the flight file has no taxi route
    std::int16_t taxiRoutePosition = 0;     // taxi route leg the aircraft is on
    bool onGroundInFile = false;            // the flight file's on-ground flag, read with the snapshot
    bool onGround = false;                  // the on-ground flag the tick works with (from step 14 on)
    std::string specialPrograms;            // special programs list for the report
    std::string movieTitle;                 // movie title for the report; empty when none is showing
};

}  // namespace fw::monitor
