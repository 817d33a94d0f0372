#pragma once
#include <string>

#include "core/app.h"

namespace fw::monitor {

// One monitoring tick (Timer1's handler). Ticks never overlap: one that falls due while another
// runs is skipped.
void RunMonitoringTick(App& app);
// The condition notice ("Good", "Stop", "Unload").
void ShowConditionNotice(App& app, const std::string& condition);
// Connects Timer1 and Timer2 to their handlers.
void WireTimers(App& app);

}  // namespace fw::monitor
