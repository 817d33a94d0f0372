#pragma once
// Valid flying time and report timing: the arithmetic of the tick, on the clock and the tick
// timer's interval, with no waits and no network. The rules take only the records they change and
// read; the steps around them bring the clock and the interval.
#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

// The seconds a tick counts: the time since the last counted tick, except that a gap longer than
// `longGapTicks` ticks (the program stalled) or a clock set back counts as one tick.
std::int32_t CountedSeconds(DateTime last, DateTime now, double tickSeconds, int longGapTicks);
// Counts the seconds since the previous valid tick into the valid seconds since the report and in
// total, and refreshes the valid minutes; only once a first report address has been built. True
// when the tick was valid and its ground time is to be counted next.
bool CountValidTime(FlightTime& time, const FlightSnapshot& snapshot, std::int16_t reportCount, bool onGround,
                    DateTime now, double tickSeconds);
// The valid time rule on this tick, then the ground counting step when the tick was valid.
void ValidTimeStep(App& app, const TickData& tick);
// Advances the tick count; true when a report is due (the counters are then settled for it).
bool ReportDue(SendSchedule& schedule, FlightTime& time, int tickIntervalMs);
// Valid flying minutes for the report, one decimal.
float ValidMinutes(std::int32_t seconds);
// The tick timer's interval in seconds.
double TickSeconds(const App& app);

}  // namespace fw::monitor
