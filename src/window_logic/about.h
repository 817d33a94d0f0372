#pragma once
// The about window (title, version, disclaimer, web links, system information) and the splash
// window shown while the program starts.
#include <array>
#include <string>
#include <utility>

#include "core/app.h"
#include "platform/registry.h"

namespace fw::window_logic {

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";
// The about window's web links: menu item and page of the organisation's server ("/" its root).
inline std::array<std::pair<const Control*, const char*>, 5> WebLinks(const AboutWindow& win) {
    return {{
        {&win.MenuFLWFlightboard, "/APPLET/flw.asp"},
        {&win.MenuFlightwireForums, "/svforum/viewforum.php?f=10"},
        {&win.MenuSkyvaleHome, "/"},
        {&win.MenuSVFlightboard, "/Applet/LASTDAY.asp"},
        {&win.MenuSkyvaleForums, "/svforum/index.php"},
    }};
}
// The splash stays this long once start-up closes it.
inline constexpr int kSplashCloseMs = 3000;

// "v2.05": "v", the major version, ".", the revision with at least two digits.
std::string VersionText(const App& app);
// The program's version information.
std::string ProgramTitle(const App& app);
std::string ProgramDescription();
std::string ProgramCopyright();
// The disclaimer of the about window, lines joined by CR LF.
std::string DisclaimerText();

// Main window menu "About": out of the topmost band, then the about window, modal.
void mnuAbout_Click(App& app);

// frmAbout
void AboutForm_Load(App& app);
void AboutForm_Unload(App& app);
void cmdOK_Click(App& app);
void cmdSysInfo_Click(App& app);
// Opens an address in the default browser; failures are not reported.
void OpenInBrowser(App& app, const std::string& address);
// Starts the system-information tool named in the registry, or says it is unavailable.
void StartSysInfo(App& app);
// A registry text value: true and the value, or false and an empty value.
bool ReadRegistryText(App& app, platform::RegistryRoot root, const std::string& keyPath, const std::string& valueName,
                      std::string& valueText);

// frmSplash
void SplashForm_Load(App& app);
void SplashForm_Unload(App& app);

}  // namespace fw::window_logic
