#pragma once
// The window chrome's handlers: layouts, data-line colours, tray, keep on top, about and splash.
#include "core/app.h"

namespace fw::window_logic {

// Connects the chrome's controls of the main, about and splash windows to their handlers, and
// offers the tray only where the desktop has one.
void WireWindows(App& app);

}  // namespace fw::window_logic
