#include "window_logic/tray.h"

#include "cabin/signs.h"
#include "cabin/sound.h"
#include "window_logic/layout.h"

namespace fw::window_logic {

namespace {

void SetMainIcon(App& app, const Control& holder) {
    app.layout.mainIcon = holder.picture;
    app.frmFlightwire.touch();
}

void RestoreFromDoubleClick(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Step(app, [&] { SetMainIcon(app, win.picSV); });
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
    Step(app, [&] { f.setValue(win.chkStopSysTray, 1); });
}

}  // namespace

std::string TrayTip(App& app) {
    if (app.mainWindow.cmdStart.enabled) return kTipNotRunning;
    if (app.snapshot.noNewData) return kTipNoNewData;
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
    app.layout.trayHooked = true;
}

void UnhookTrayMessages(App& app) {
    app.layout.trayHooked = false;
}

int TrayWindowProc(App& app, const std::string& event) {
    // Without the hook the window's own handling has no use for tray events.
    if (!app.layout.trayHooked) return 0;
    if (event == kTrayDoubleClick) RestoreFromDoubleClick(app);
    // A right click: the shell pops the tray menu (the single item "Open") up at the mouse itself.
    return 0;
}

void OfferTray(App& app) {
    if (app.svc.shell.trayAvailable()) return;
    MainWindow& win = app.mainWindow;
    for (Control* button : {&win.cmdSysTray, &win.cmdSysTray2}) {
        button->enabled = false;
        button->toolTip = kNoTrayTip;
    }
    win.form.touch();
}

void cmdSysTray_Click(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    cabin::PlayInterfaceSound(app, "click.wav", -500);
    SetMainIcon(app, win.cmdStop.enabled ? win.picSV : win.picSVdis);
    int added = 0;
    Step(app, [&] { added = ShellTrayAdd(app); });
    // A refused icon leaves the window as it was: hidden without an icon it could not come back.
    if (added != 1) return;
    f.setValue(win.chkStopSysTray, 0);
    app.layout.inTray = true;
    HookTrayMessages(app);
    f.windowState = WindowState::Minimized;
    f.visible = false;
    f.touch();
}

void mnuOpen_Click(App& app) {
    Form& f = app.frmFlightwire;
    app.layout.inTray = false;
    f.windowState = WindowState::Normal;
    f.visible = true;
    f.touch();
    Step(app, [&] { ShellTrayDelete(app); });
    UnhookTrayMessages(app);
}

void chkKeepOnTop_Click(App& app) {
    MainWindow& win = app.mainWindow;
    const bool on = win.chkKeepOnTop.value == 1;
    // In the full layout the compact panel's switch is brought to the box's state, so that it
    // shows it and its first click turns it over.
    if (!win.frameSigns.visible) Step(app, [&] { cabin::ShowSwitch(app, cabin::kSwitchKeepOnTop, on); });
    if (on)
        AlwaysOnTop(app);
    else
        RemoveFromOnTop(app);
}

void chkKeepOnTop2_Click(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    f.setValue(win.chkKeepOnTop, win.chkKeepOnTop2.value);
}

}  // namespace fw::window_logic
