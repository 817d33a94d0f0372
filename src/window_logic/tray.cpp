#include "window_logic/tray.h"

#include "cabin/signs.h"
#include "cabin/sound.h"
#include "window_logic/layout.h"

namespace fw::window_logic {

namespace {

void SetMainIcon(App& app, const char* holder) {
    app.pw.strMainIcon = app.ctl(holder).picture;
    app.frmFlightwire.touch();
}

void RestoreFromDoubleClick(App& app) {
    Form& f = app.frmFlightwire;
    Step(app, [&] { SetMainIcon(app, "picSV"); });
    Step(app, [&] {
        f.visible = true;
        f.touch();
    });
    Step(app, [&] { ShellTrayDelete(app); });
    Step(app, [&] { UnhookTrayMessages(app); });
    Step(app, [&] {
        f.windowState = WindowState::Normal;
        f.touch();
    });
    // Marks the pilot's choice: a later change of condition leaves the window where it is.
    Step(app, [&] { f.setValue("chkStopSysTray", 1); });
}

}  // namespace

std::string TrayTip(App& app) {
    if (app.ctl("cmdStart").enabled) return kTipNotRunning;
    if (app.st.blnNoNewData) return kTipNoNewData;
    return kTipRunning;
}

int ShellTrayAdd(App& app) {
    app.svc.shell.trayAdd(TrayTip(app), [&app](const std::string& event) { TrayWindowProc(app, event); });
    return app.svc.shell.trayVisible() ? 1 : 0;
}

void ShellTrayDelete(App& app) {
    app.svc.shell.trayRemove();
}

void HookTrayMessages(App& app) {
    app.pw.blnTrayHooked = true;
}

void UnhookTrayMessages(App& app) {
    app.pw.blnTrayHooked = false;
}

int TrayWindowProc(App& app, const std::string& event) {
    // Without the hook the window's own handling has no use for tray events.
    if (!app.pw.blnTrayHooked) return 0;
    if (event == kTrayDoubleClick) RestoreFromDoubleClick(app);
    // A right click: the shell pops the tray menu (the single item "Open") up at the mouse itself.
    return 0;
}

void OfferTray(App& app) {
    if (app.svc.shell.trayAvailable()) return;
    Form& f = app.frmFlightwire;
    for (const char* button : {"cmdSysTray", "cmdSysTray2"}) {
        f(button).enabled = false;
        f(button).toolTip = kNoTrayTip;
    }
    f.touch();
}

void cmdSysTray_Click(App& app) {
    Form& f = app.frmFlightwire;
    cabin::PlaySound(app, "click.wav", -500);
    SetMainIcon(app, f("cmdStop").enabled ? "picSV" : "picSVdis");
    int added = 0;
    Step(app, [&] { added = ShellTrayAdd(app); });
    // A refused icon leaves the window as it was: hidden without an icon it could not come back.
    if (added != 1) return;
    f.setValue("chkStopSysTray", 0);
    app.st.blnInSysTray = true;
    HookTrayMessages(app);
    f.windowState = WindowState::Minimized;
    f.visible = false;
    f.touch();
}

void mnuOpen_Click(App& app) {
    Form& f = app.frmFlightwire;
    app.st.blnInSysTray = false;
    f.windowState = WindowState::Normal;
    f.visible = true;
    f.touch();
    Step(app, [&] { ShellTrayDelete(app); });
    UnhookTrayMessages(app);
}

void chkKeepOnTop_Click(App& app) {
    Form& f = app.frmFlightwire;
    const bool on = f("chkKeepOnTop").value == 1;
    // In the full layout the compact panel's switch is brought to the box's state, so that it
    // shows it and its first click turns it over.
    if (!f("frameSigns").visible) Step(app, [&] { cabin::ShowSwitch(app, cabin::kSwitchKeepOnTop, on); });
    if (on)
        AlwaysOnTop(app);
    else
        RemoveFromOnTop(app);
}

void chkKeepOnTop2_Click(App& app) {
    Form& f = app.frmFlightwire;
    f.setValue("chkKeepOnTop", f("chkKeepOnTop2").value);
}

}  // namespace fw::window_logic
