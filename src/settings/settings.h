#pragma once
#include "core/app.h"

namespace fw::settings {

// Loads the main window's share of the settings store (start-up).
void LoadWindowSettings(App& app);
// Saves it (shut-down).
void SaveWindowSettings(App& app);
// Loads the "Settings" section into the settings window and the preferences record.
void LoadSettingsSection(App& app);

}  // namespace fw::settings
