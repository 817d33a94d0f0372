#pragma once
// The window chrome's handlers: layouts, data-line colours, tray, keep on top, about and splash.
#include "shell/app.h"

namespace fw::ui {

// Connects the chrome's controls of the main, about and splash windows to their handlers, and
// offers the tray only where the desktop has one.
void WireUi(App& app);

}  // namespace fw::ui
