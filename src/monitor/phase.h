#pragma once
// Flight phase tracking: the phase from the ATC state, the first-phase bookkeeping and the
// automatic seatbelt sign. Runs only while in-flight sounds are on.
#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

void PhaseStep(App& app, TickData& tick);

}  // namespace fw::monitor
