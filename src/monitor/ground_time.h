#pragma once
// Ground time: new-flight detection, the counting of ground time on valid ticks, and its display.
#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

// New-flight detection and its resets (every tick, after the snapshot).
void NewFlightStep(App& app);
// The ground counting step, run inside the valid-time accounting of a valid tick. When it does not
// apply (airborne, holding short, paused) it sets datLastGround to the zero date.
void GroundTimeStep(App& app, const TickData& tick);
// The remaining ground time caption and, unless paused, its colour and pilot message. While paused
// the tick itself shows the paused message and ends.
void GroundDisplayStep(App& app, const TickData& tick);

}  // namespace fw::monitor
