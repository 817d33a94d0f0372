// The about window and the splash window.
#include "window_logic/about.h"

#include "common/text.h"
#include "startup/startup.h"
#include "window_logic_fixture.h"

namespace fw::window_logic {
namespace {

using AboutTest = test::ChromeTest;

// Each case builds a fresh TestApp, so one case's version settings cannot leak into the next. The
// cases show that the minor number is padded to at least two digits (2 and 5 give "v2.05") but is
// never cut (10 and 123 give "v10.123").
TEST(VersionText, RevisionWithAtLeastTwoDigits) {
    struct Case {
        int major, minor;
        const char* text;
    } cases[] = {{2, 5, "v2.05"}, {2, 12, "v2.12"}, {2, 0, "v2.00"}, {10, 123, "v10.123"}};
    for (const auto& c : cases) {
        fw::test::TestApp t;
        t.app.cfg.versionMajor = c.major;
        t.app.cfg.versionMinor = c.minor;
        EXPECT_EQ(VersionText(t.app), c.text);
    }
}

// Keep-on-top is switched on first, so the test can see that opening the about window drops the
// main window out of the topmost band and that it stays out after the window closes.
TEST_F(AboutTest, AboutIsModalAndLeavesTheTopmostBand) {
    f("chkKeepOnTop").value = 1;
    AlwaysOnTop(app);
    int shownYields = 0;
    // The about window is modal, so the menu handler returns only once it closes. This yield hook
    // plays the user: it counts yields only while the window is visible and presses OK on the
    // third one.
    p.time.onYield = [&] {
        if (!app.frmAbout.visible) return;
        if (++shownYields == 3) app.frmAbout.click(app.aboutWindow.cmdOK);
    };
    f.click("mnuAbout");
    EXPECT_EQ(shownYields, 3);  // the menu's handler waited for the window to close
    EXPECT_FALSE(app.frmAbout.visible);
    EXPECT_FALSE(f.topmost);
    EXPECT_FALSE(p.windows.topmost["frmFlightwire"]);

    // The fixture's default configuration gives the title "FLW" and version 2.0, which VersionText
    // pads to "v2.00".
    EXPECT_EQ(app.aboutWindow.lblTitle.text, "FLW");
    EXPECT_EQ(app.aboutWindow.lblVersion.text, "v2.00");
    EXPECT_FALSE(app.aboutWindow.lblDescription.text.empty());
    EXPECT_FALSE(app.aboutWindow.lblCopyright.text.empty());
    const std::string& d = app.aboutWindow.txtDisclaimer.text;
    // rfind with a start position of 0 can only match at position 0, so this checks that the
    // disclaimer begins with this text. The find below only needs the later passage to appear
    // somewhere in it.
    EXPECT_EQ(
        d.rfind("DISCLAIMER...\r\nThis program is provided \"as is\" with no warranty of any kind. In particular, "
                "it may not contain adequate error handling.",
                0),
        0u);
    EXPECT_NE(d.find("You use this program at your own risk.\r\nIf you should find a bug with this program, it is very "
                     "appreciated if you use the \"Flightwire Forums\" by choosing the menu item from the \"Web "
                     "Links\" menu above.  Thank you and we hope you find this program helpful and/or "
                     "entertaining!\r\nSpecial thanks goes out to all that have help beta test this program!\r\n"),
              std::string::npos);
}

// The cases show three rules. The PATH value is run exactly as stored. The Location value has
// "\MSINFO32.EXE" appended and is run only if that file exists. If nothing runs, or the run fails
// to start, exactly one message box appears.
TEST_F(AboutTest, SystemInformationComesFromTheRegistryOrIsUnavailable) {
    const std::string path = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO\\PATH";
    const std::string location = "SOFTWARE\\Microsoft\\Shared Tools Location\\MSINFO";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> registry;
        bool toolThere;
        bool starts;
        std::string ran;  // "" = nothing
    } cases[] = {
        {"nothing registered", {}, false, true, ""},
        {"path", {{path, "C:\\Tools\\msinfo32.exe"}}, false, true, "C:\\Tools\\msinfo32.exe"},
        {"path that does not start", {{path, "C:\\Tools\\msinfo32.exe"}}, false, false, "C:\\Tools\\msinfo32.exe"},
        {"location", {{location, "C:\\Shared\\MSInfo"}}, true, true, "C:\\Shared\\MSInfo\\MSINFO32.EXE"},
        {"location without the tool", {{location, "C:\\Shared\\MSInfo"}}, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Registry, files, shell and dialog records are all reset before each click, so every case
        // starts from the same state.
        p.registry.values.clear();
        for (const auto& [key, value] : c.registry) p.registry.values[key] = value;
        p.files.files.clear();
        if (c.toolThere) p.files.put("C:\\Shared\\MSInfo\\MSINFO32.EXE", "MZ");
        // runOk decides whether the fake shell reports the launch as started. A failed start is
        // still recorded in ran.
        shell.runOk = c.starts;
        shell.ran.clear();
        p.dialogs.shown.clear();
        app.frmAbout.click(app.aboutWindow.cmdSysInfo);
        EXPECT_EQ(shell.ran, c.ran.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.ran});
        // A dialog is expected when nothing was run and also when the run did not start. For
        // example, "path that does not start" runs the path and still shows the message.
        const bool unavailable = c.ran.empty() || !c.starts;
        ASSERT_EQ(p.dialogs.shown.size(), unavailable ? 1u : 0u);
        if (unavailable) {
            EXPECT_EQ(p.dialogs.shown[0].text, "System Information Is Unavailable At This Time");
        }
    }
}

TEST_F(AboutTest, WebLinksOpenTheServersPages) {
    const std::pair<const char*, const char*> links[] = {
        {"MenuFLWFlightboard", "http://sv.test/APPLET/flw.asp"},
        {"MenuFlightwireForums", "http://sv.test/svforum/viewforum.php?f=10"},
        {"MenuSkyvaleHome", "http://sv.test/"},
        {"MenuSVFlightboard", "http://sv.test/Applet/LASTDAY.asp"},
        {"MenuSkyvaleForums", "http://sv.test/svforum/index.php"},
    };
    for (const auto& [menu, address] : links) {
        app.frmAbout.click(menu);
        // Emptiness is asserted first, so a link that opens nothing fails here instead of reading
        // back() from an empty vector.
        ASSERT_FALSE(shell.opened.empty()) << menu;
        EXPECT_EQ(shell.opened.back(), address);
        EXPECT_EQ(app.frmAbout(menu).container, "MenuWebLinks");
    }
    EXPECT_EQ(app.aboutWindow.MenuFLWFlightboard.text, "FLW Flight&board-see who is flying now...");
}

TEST_F(AboutTest, StartUpShowsTheSplashWithItsVersionAndClosesItThreeSecondsLater) {
    // A registered simulator folder with the AutoSave module and its config lets Form_Load take
    // its full start-up path. The fake clock measures the waits without real sleeping.
    p.registry.values["Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002\\Path"] = "C:\\FS2002";
    p.files.put("C:\\FS2002\\Modules\\AutoSave.dll", "dll");
    p.files.put("C:\\FS2002\\AutoSave.cfg", "AlsoSave=Flightwire\r\nAlsoInterval=10\r\nSaveOnGround=Yes\r\n");
    f("chkSounds").value = 0;  // as designed
    const std::int64_t loadStart = p.time.ms;
    startup::Form_Load(app);
    EXPECT_GE(p.time.ms - loadStart, 3000);  // the splash's wait is part of start-up
    const Form& s = app.frmSplash;
    EXPECT_EQ(app.splashWindow.lblProductName.text, "FLW");
    EXPECT_EQ(app.splashWindow.lblVersion.text, "v2.00");
    EXPECT_FALSE(app.splashWindow.lblCopyright.text.empty());
    // By the time Form_Load returns, the splash is already hidden.
    EXPECT_FALSE(s.visible);
    // The splash closes three seconds after it is asked to.
    const std::int64_t unloadStart = p.time.ms;
    SplashForm_Unload(app);
    EXPECT_EQ(p.time.ms - unloadStart, 3000);
    // First run: the stored choices check every switch's box, and the switches show it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f("picSwitch", i).tag, "ON") << i;
    // After start-up the main window is topmost again, and the resize arrow's tag is "Left", which
    // is the full-layout state.
    EXPECT_TRUE(f.topmost);
    EXPECT_EQ(f("cmdResizeForm").tag, "Left");
}

}  // namespace
}  // namespace fw::window_logic
