#pragma once
// The settings window: in-flight sound items, seat-belt sign mode, special ATC and programs.
#include "core/app.h"

namespace fw::settings {

// Writes the window's state to the store and the preferences record.
void ApplySettings(App& app);
// OK: apply, then unload the window. Apply: apply; the window stays. Cancel: unload, nothing saved.
void cmdOK_Click(App& app);
void cmdApply_Click(App& app);
void cmdCancel_Click(App& app);
// The main window's "&Settings" menu: loads the stored choices, then shows the window (modeless).
void MenuSettings_Click(App& app);
// Unloads the window; its controls return to their design values, as on a fresh load.
void UnloadSettingsWindow(App& app);

// Connects the settings window's buttons and the main window's menu item to their handlers.
void WireSettings(App& app);

}  // namespace fw::settings
