#pragma once
#include "core/app.h"

namespace fw::settings {

// Loads the main window's share of the settings store (start-up).
void GetRegSettings(App& app);
// Saves it (shut-down).
void SaveRegSettings(App& app);
// Loads the "Settings" section into the settings window and the program-wide values.
void GetSettings(App& app);

}  // namespace fw::settings
