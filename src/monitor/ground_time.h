#pragma once
// Ground time: new-flight detection, the counting of ground time on valid ticks, and its display.
#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

// New-flight detection and its resets (every tick, after the snapshot).
void NewFlightStep(App& app);
// Counts this tick's ground time, nine tenths of the seconds counted (a long gap or a clock set
// back counts as one tick). When it does not apply (airborne, holding short, paused) it sets
// lastGroundAt to the zero date and returns false.
bool CountGroundTime(FlightTime& time, const Atc& atc, bool paused, bool onGround, DateTime now, double tickSeconds);
// The ground counting step, run inside the valid-time accounting of a valid tick: the rule above,
// and the ground time used stored when it counted.
void GroundTimeStep(App& app, const TickData& tick);
// The remaining ground time caption and, unless paused, its colour and pilot message. While paused
// the tick itself shows the paused message and ends.
void GroundDisplayStep(App& app, const TickData& tick);

}  // namespace fw::monitor
