#pragma once
// The notification-area (tray) icon of the main window and the keep-on-top switch.
#include <string>

#include "core/app.h"

namespace fw::window_logic {

// Tray tips by monitoring state.
inline constexpr const char* kTipNotRunning = "FLW-Not Running";
inline constexpr const char* kTipNoNewData = "FLW-Running but no new data";
inline constexpr const char* kTipRunning = "FLW-Running";

// The tray's mouse events as the shell reports them.
inline constexpr const char* kTrayDoubleClick = "LeftDoubleClick";
inline constexpr const char* kTrayRightUp = "RightUp";

// The "Sys Tray" buttons' tool tip on a desktop without a notification area.
inline constexpr const char* kNoTrayTip = "This desktop has no notification area, so Flightwire cannot go to the tray";

// Without a notification area the "Sys Tray" buttons are disabled and their tool tip says why; a
// tray that refuses one icon is handled at the click (the window stays).
void OfferTray(App& app);

// The tip for the current state: not running while Start is enabled, then no new data, else running.
std::string TrayTip(App& app);
// Adds the icon with that tip; 1 when the shell shows it, 0 when it refused.
int ShellTrayAdd(App& app);
void ShellTrayDelete(App& app);
// While hooked, the tray's mouse events reach TrayWindowProc.
void HookTrayMessages(App& app);
void UnhookTrayMessages(App& app);
// The tray's mouse event: a double click brings the window back; a right click has the shell
// show the tray menu ("Open"). Returns the message result, 0.
int TrayWindowProc(App& app, const std::string& event);

// "Sys Tray": the window goes to the tray when the shell takes the icon.
void cmdSysTray_Click(App& app);
// The tray menu's "Open".
void mnuOpen_Click(App& app);

// The keep-on-top box and its compact twin.
void chkKeepOnTop_Click(App& app);
void chkKeepOnTop2_Click(App& app);

}  // namespace fw::window_logic
