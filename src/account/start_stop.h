#pragma once
#include "shell/app.h"

namespace fw::account {

// Start: verifies the pilot, checks the flight type and bid, restores the last flight's route and
// ground time, enables Timer1 and runs one tick at once.
void cmdStart_Click(App& app);
// Stop: disables Timer1 and returns the window to idle.
void cmdStop_Click(App& app);

// Connects the pilot-account controls of the main window to their handlers.
void WireAccount(App& app);

}  // namespace fw::account
