#pragma once
// Valid flying time and report timing: the arithmetic of the tick, on the clock and the Timer1
// interval, with no waits and no network.
#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

// Counts the seconds since the previous valid tick into lngTotSecs and lngGTotSecs (a long gap
// counts as one tick), runs the ground counting step, and refreshes sngCC. Only once a first report
// address has been built.
void ValidTimeStep(App& app, const TickData& tick);
// Advances the tick count; true when a report is due (the counters are then settled for it).
bool ReportDue(App& app);
// Valid flying minutes for the report, one decimal.
float ValidMinutes(std::int32_t seconds);

}  // namespace fw::monitor
