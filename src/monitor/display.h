#pragma once
// The flight data lines of the main window.
#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

// The twelve lblfd lines from the snapshot, each in attention or normal style.
void ShowFlightData(App& app, const TickData& tick);
// What the window shows while no flight plan can be found.
void ShowNoFlightPlan(App& app);
// Attention style: bold red. Normal style: regular, green when the label is tagged green, else white.
void SetAttention(Control& label, bool attention);

}  // namespace fw::monitor
