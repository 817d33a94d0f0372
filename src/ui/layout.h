#pragma once
#include "shell/app.h"

namespace fw::ui {

// The main window's layout operation for the given interior size (pixels).
void Size(App& app, int width, int height);
// Keeps the main window in the topmost band.
void AlwaysOnTop(App& app);

}  // namespace fw::ui
