/*
 * Fills and runs the about window and the splash window, and starts the system-information tool.
 * mnuAbout_Click takes the main window out of the topmost band and shows the about window through
 * ShowModal. ShowModal loads the window, which fires the Load event whose handler fills the
 * labels, then serves events until the OK button's Unload hides it. StartSysInfo looks the tool up
 * in two registry places in turn, and ReadRegistryText trims a trailing NUL from each value. The
 * splash centres itself on load and, when unloaded, holds the program for kSplashCloseMs.
 */
#include "window_logic/about.h"

#include "common/text.h"
#include "window_logic/layout.h"

namespace fw::window_logic {

namespace {

constexpr const char* kMsInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kMsInfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char* kMsInfoProgram = "\\MSINFO32.EXE";

// How often a modal window's wait looks whether the window has closed.
constexpr int kModalPollMs = 20;

// The Unload event fires only for a loaded form, but the form is hidden and marked unloaded either
// way.
void Unload(Form& f) {
    if (f.loaded) f.fire("Form", "Unload");
    f.visible = false;
    f.loaded = false;
    f.touch();
}

// Shows a window and waits, serving window events, until it closes (or the program ends).
void ShowModal(App& app, Form& f) {
    // Load fires only on the first show; a window that is already loaded keeps its contents and is
    // simply shown.
    if (!f.loaded) {
        f.loaded = true;
        f.fire("Form", "Load");
    }
    f.visible = true;
    f.touch();
    // Polls every 20 ms; the Unload in cmdOK_Click clears visible and ends the wait, and so does
    // the program closing.
    while (f.visible && !app.closing) {
        app.svc.loop.sleepMs(kModalPollMs);
        // yield serves the window events, the OK click among them, while the loop waits.
        app.yield();
    }
}

}  // namespace

std::string VersionText(const App& app) {
    return "v" + app.versionText();
}

std::string ProgramTitle(const App& app) {
    return app.cfg.appTitle;
}

std::string ProgramDescription() {
    return "Flightwire follows your FS2002 flight, plays the cabin's announcements and reports your position to the "
           "Skyvale flight board.";
}

std::string ProgramCopyright() {
    return "Copyright \xA9 2026 the Flightwire maintainers";
}

std::string DisclaimerText() {
    return "DISCLAIMER..." + text::kCRLF +
           "This program is provided \"as is\" with no warranty of any kind. In particular, it may not contain "
           "adequate error handling. Neither the Flightwire maintainers nor Skyvale are responsible for anything "
           "that may happen due to misuse, or improper application, of this program. You use this program at your "
           "own risk." +
           text::kCRLF +
           "If you should find a bug with this program, it is very appreciated if you use the \"Flightwire Forums\" "
           "by choosing the menu item from the \"Web Links\" menu above.  Thank you and we hope you find this "
           "program helpful and/or entertaining!" +
           text::kCRLF + "Special thanks goes out to all that have help beta test this program!" + text::kCRLF +
           "Flightwire was written by the Flightwire maintainers for the pilots of Skyvale.";
}

// Leaves the topmost band first, so the modal about window is not kept beneath the main one.
void mnuAbout_Click(App& app) {
    RemoveFromOnTop(app);
    ShowModal(app, app.frmAbout);
}

void AboutForm_Load(App& app) {
    AboutWindow& win = app.aboutWindow;
    Form& f = win.form;
    // Runs on the about window's Load event; the texts are fixed, so every show displays the same
    // content.
    win.lblTitle.text = ProgramTitle(app);
    win.lblVersion.text = VersionText(app);
    win.lblDescription.text = ProgramDescription();
    win.lblCopyright.text = ProgramCopyright();
    win.txtDisclaimer.text = DisclaimerText();
    f.touch();
}

void AboutForm_Unload(App& app) {
    app.frmFlightwire.touch();
}

void cmdOK_Click(App& app) {
    Unload(app.frmAbout);
}

void cmdSysInfo_Click(App& app) {
    StartSysInfo(app);
}

void OpenInBrowser(App& app, const std::string& address) {
    Step(app, [&] { app.svc.shell.openUrl(address); });
}

bool ReadRegistryText(App& app, platform::RegistryRoot root, const std::string& keyPath, const std::string& valueName,
                      std::string& valueText) {
    // Cleared first, so a false return always leaves an empty value.
    valueText.clear();
    const auto value = app.svc.registry.readText(root, keyPath, valueName);
    if (!value) return false;
    valueText = *value;
    // A text value may come with its terminating NUL.
    if (!valueText.empty() && valueText.back() == '\0') valueText.pop_back();
    return true;
}

void StartSysInfo(App& app) {
    using platform::RegistryRoot;
    bool started = false;
    // Any failure on the way, a program that does not start included, ends at the message.
    Step(app, [&] {
        std::string path;
        // The first key names the tool's full path, which is run as stored. The second names only
        // a folder, so the program name is appended and the file must exist before it runs.
        if (ReadRegistryText(app, RegistryRoot::LocalMachine, kMsInfoKey, "PATH", path)) {
            started = app.svc.shell.run(path);
        } else if (ReadRegistryText(app, RegistryRoot::LocalMachine, kMsInfoLocationKey, "MSINFO", path) &&
                   app.svc.files.exists(path + kMsInfoProgram)) {
            started = app.svc.shell.run(app.svc.files.hostPath(path + kMsInfoProgram));
        }
    });
    // Shown outside the Step, so the message appears even when the lookup failed with an error.
    if (!started) app.svc.dialogs.message(kSysInfoUnavailable, platform::Buttons::OK);
}

void SplashForm_Load(App& app) {
    SplashWindow& win = app.splashWindow;
    Form& f = win.form;
    // A splash has no frame to move it by: it opens in the middle of the screen.
    f.left = (app.svc.windows.screenWidthTwips() - f.width) / 2;
    f.top = (app.svc.windows.screenHeightTwips() - f.height) / 2;
    win.lblProductName.text = ProgramTitle(app);
    win.lblVersion.text = VersionText(app);
    win.lblCopyright.text = ProgramCopyright();
    f.touch();
}

void SplashForm_Unload(App& app) {
    // Blocks for 3000 ms inside the Unload handler, so whoever unloads the splash waits that long;
    // ShowMainWindow in start-up shows the main window only after this wait.
    app.svc.loop.sleepMs(kSplashCloseMs);
}

}  // namespace fw::window_logic
