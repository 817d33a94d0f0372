/*
 * Connects the chrome events of the main, about and splash windows to handlers in the about,
 * layout and tray code. Each handler is wrapped in Step, so an error in one is passed over and the
 * window keeps running. WireWindows must run before any of these windows is loaded, since the
 * about and splash Load handlers are what fill them.
 */
#include "window_logic/chrome.h"

#include <string>

#include "window_logic/about.h"
#include "window_logic/layout.h"
#include "window_logic/tray.h"

namespace fw::window_logic {

namespace {

// Handlers run with their errors passed over, so that a fault in one never ends the program.
void Wire(Form& f, App& app, const std::string& name, void (*handler)(App&)) {
    // The handler is a function pointer captured by value, while app is captured by reference and
    // must outlive the form's handlers.
    f.on(name, [&app, handler](int) { Step(app, [&] { handler(app); }); });
}
void Wire(Form& f, App& app, const Control& control, const std::string& event, void (*handler)(App&)) {
    f.on(control, event, [&app, handler](int) { Step(app, [&] { handler(app); }); });
}

}  // namespace

void WireWindows(App& app) {
    Form& main = app.frmFlightwire;
    Wire(main, app, app.mainWindow.cmdResizeForm, "Click", cmdResizeForm_Click);
    // The data lines share one click handler and are told apart by the index the event passes.
    main.on(app.mainWindow.lblFD_switch, "Click",
            [&app](int index) { Step(app, [&] { lblFD_switch_Click(app, index); }); });
    Wire(main, app, app.mainWindow.cmdSysTray, "Click", cmdSysTray_Click);
    // Both tray buttons, the full layout's and its compact twin, run the same handler.
    Wire(main, app, app.mainWindow.cmdSysTray2, "Click", cmdSysTray_Click);
    Wire(main, app, app.mainWindow.mnuOpen, "Click", mnuOpen_Click);
    Wire(main, app, app.mainWindow.chkKeepOnTop, "Click", chkKeepOnTop_Click);
    Wire(main, app, app.mainWindow.chkKeepOnTop2, "Click", chkKeepOnTop2_Click);
    Wire(main, app, app.mainWindow.mnuAbout, "Click", mnuAbout_Click);
    // Runs in its own Step, so an error while offering the tray does not stop the wiring of the
    // about and splash windows.
    Step(app, [&] { OfferTray(app); });

    Form& about = app.frmAbout;
    Wire(about, app, "Form_Load", AboutForm_Load);
    Wire(about, app, "Form_Unload", AboutForm_Unload);
    Wire(about, app, app.aboutWindow.cmdOK, "Click", cmdOK_Click);
    Wire(about, app, app.aboutWindow.cmdSysInfo, "Click", cmdSysInfo_Click);
    for (const auto& [menu, page] : WebLinks(app.aboutWindow)) {
        // page is copied into the closure, and the address is serverBase plus the page, so "/"
        // opens the server's root; errors are passed over inside OpenInBrowser's Step.
        about.on(*menu, "Click", [&app, page = page](int) { OpenInBrowser(app, app.cfg.serverBase + page); });
    }

    Form& splash = app.frmSplash;
    Wire(splash, app, "Form_Load", SplashForm_Load);
    Wire(splash, app, "Form_Unload", SplashForm_Unload);
}

}  // namespace fw::window_logic
