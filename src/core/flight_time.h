#pragma once
// Valid flying time (simulation rate 1, not slewed or paused, on a planned flight) and ground time
// (limited per flight). The monitor's accounting and ground time steps write it; the report and
// the display read it.
#include <cstdint>
#include <string>

#include "common/datetime.h"

namespace fw {

struct FlightTime {
    DateTime lastValidAt;   // the clock at the last valid tick; zero after an invalid one
    DateTime lastGroundAt;  // the clock at the last counted ground tick; zero when not counting
    std::int32_t validSecondsSinceReport = 0;
    std::int32_t validSecondsTotal = 0;
    float validMinutes = 0;              // the report's valid minutes, one decimal
    std::int16_t maxGroundSeconds = 0;   // 16 bits, as stored
    std::int16_t groundSecondsUsed = 0;  // 16 bits, as stored: a value beyond them is an overflow
    bool newFlight = false;              // a new departure or destination was seen this tick
    std::string lastDeparture;           // the departure and destination seen last (stored)
    std::string lastDestination;
};

}  // namespace fw
