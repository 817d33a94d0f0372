#pragma once
// When reports fall due and what became of the last ones. The monitor's report and sending steps
// write it; the account sets the interval (from the server) and reads the tick's guards.
#include <cstdint>
#include <string>

namespace fw {

struct SendSchedule {
    std::int16_t sendIntervalMin = 0;     // minutes between reports, as the server asks; 0 = none
    std::int16_t intervalCheckTicks = 0;  // interval timer rounds since the interval was last fetched
    std::int16_t ticksSinceReport = 0;    // monitoring ticks since the last report fell due
    std::int16_t reportCount = 0;         // report addresses built that differed from the one before
    std::string serverVersion;            // the program version the server offers
    bool serverReached = false;
    std::string lastAddress;       // the last report address counted
    std::string reportAddress;     // the address of this tick's report
    std::string lastLatitudeText;  // the position of the last report considered
    std::string lastLongitudeText;
    std::string lastStatus;          // the status line of the last send
    bool reportOutstanding = false;  // a report is out or waiting for its next attempt
    bool inTick = false;             // the tick is past its first checks (the interval refresh waits for it)
    bool tickRunning = false;        // a monitoring tick is running (from its first step): ticks never overlap
};

}  // namespace fw
