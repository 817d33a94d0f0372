#pragma once
#include "core/app.h"

namespace fw::monitor {

// Start: verifies the pilot, checks the flight type and bid, restores the last flight's route and
// ground time, enables Timer1 and runs one tick at once.
void cmdStart_Click(App& app);
// Stop: disables Timer1 and returns the window to idle.
void cmdStop_Click(App& app);

// Connects the Start and Stop buttons (full and compact layout) to their handlers.
void WireStartStop(App& app);

}  // namespace fw::monitor
