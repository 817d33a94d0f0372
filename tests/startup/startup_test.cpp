// The start-up and shut-down sequences.
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_platform.h"

namespace fw::startup {
namespace {

using platform::Answer;

// Registry value the fixture sets so that LocateFS2002 finds the simulator folder.
const std::string kRegistryPath = "Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002\\Path";
// Shown whenever the stored login is incomplete.
const char* kWelcome =
    "Welcome!\r\nIn order to use this program you will need to enter your \r\nSkyvale login username and password. "
    "Then click the [Verify] button.";

// SetUp provides a located simulator folder, an installed module and a complete configuration, so
// Form_Load can run to the end. The statuses list then shows the order of the steps reached.
struct StartupTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    std::vector<std::string> statuses;  // the splash's status line at each repaint, repeats dropped

    void SetUp() override {
        t.p.registry.values[kRegistryPath] = "C:\\FS2002";
        t.p.files.put("C:\\FS2002\\Modules\\AutoSave.dll", "dll");
        t.p.files.put("C:\\FS2002\\AutoSave.cfg", "AlsoSave=Flightwire\r\nAlsoInterval=10\r\nSaveOnGround=Yes\r\n");
        // A status is recorded on each yield, not on each change. So a status appears only if
        // start-up yields while it is displayed, and a step that stops start-up leaves its status
        // last.
        t.p.time.onYield = [this] {
            const std::string& s = app.splashWindow.lblWarning.text;
            if (statuses.empty() || statuses.back() != s) statuses.push_back(s);
        };
    }
    // The fake settings store is keyed as program name/section/key.
    void Store(const std::string& section, const std::string& key, const std::string& value) {
        t.p.settings.values["Flightwire/" + section + "/" + key] = value;
    }
    bool Shown(const std::string& text) {
        const auto& s = t.p.dialogs.shown;
        return std::any_of(s.begin(), s.end(), [&](const auto& d) { return d.text == text; });
    }
    // Matches any requested URL that contains the given part.
    bool Requested(const std::string& part) {
        const auto& r = t.p.webPages.requests;
        return std::any_of(r.begin(), r.end(), [&](const auto& u) { return u.find(part) != std::string::npos; });
    }
};

// Splash statuses of a complete start-up in order; the plain loading message returns at the end.
const std::vector<std::string> kAllStatuses = {
    "Loading please wait...",
    "Loading (retrieving settings) please wait...",
    "Loading (checking req. files) please wait...",
    "Loading (applying settings) please wait...",
    "Loading (getting send interval) please wait...",
    "Loading (validating user info) please wait...",
    "Loading please wait...",
};

// A run with no stored login. The random seed is set once and every caption carries the version.
// The tick timer is set to 12000 ms but left off, while the interval timer runs at 60000 ms. The
// welcome is shown with focus on the user name and the password unmasked, no bids page is
// requested, and the splash gives way to the main window.
TEST_F(StartupTest, FullStartUp) {
    Form_Load(app);

    EXPECT_EQ(statuses, kAllStatuses);
    EXPECT_EQ(t.p.random.seeds, 1);
    EXPECT_EQ(app.frmFlightwire.caption, "FLW  v2.00");
    EXPECT_EQ(app.frmAbout.caption, "FLW  v2.00 - About");
    EXPECT_EQ(app.frmMap.caption, "FLW  v2.00 - Map Plus");
    EXPECT_EQ(app.frmSettings.caption, "FLW  v2.00 - Settings");

    EXPECT_FALSE(t.p.tickTimer.enabled());
    EXPECT_EQ(t.p.tickTimer.interval(), 12000);
    EXPECT_TRUE(t.p.intervalTimer.enabled());
    EXPECT_EQ(t.p.intervalTimer.interval(), 60000);
    EXPECT_EQ(app.layout.widthTwips, 370);
    EXPECT_EQ(app.layout.heightTwips, 289);
    EXPECT_EQ(app.layout.pilotInfoLeftTwips, 2);

    EXPECT_EQ(app.mainWindow.txtPilotInfo.toolTip, "updated is currently unavailable");  // no server
    EXPECT_TRUE(Shown(kWelcome));
    EXPECT_EQ(app.mainWindow.txtPSWRD.passwordChar, '\0');
    EXPECT_TRUE(app.mainWindow.txtUSERNAME.hasFocus);
    EXPECT_FALSE(Requested("/Operations/flightwire/main.asp"));

    EXPECT_FALSE(app.frmSplash.visible);
    EXPECT_TRUE(app.frmFlightwire.visible);
    // With no flight type stored, the caption starts with Bid Flight: and the data frame shows the
    // same text.
    EXPECT_EQ(app.bids.flightTypeCaption.rfind("Bid Flight: ", 0), 0u);
    EXPECT_EQ(app.mainWindow.frameCurrData.text, app.bids.flightTypeCaption);
    EXPECT_TRUE(app.layout.mainWindowLoaded);
    EXPECT_TRUE(app.install.saveModuleConfigured);
    EXPECT_FALSE(app.closing);
    EXPECT_FALSE(t.p.process.ended || t.p.process.closeRequested);
}

// A stored user, password and non-zero pilot number skip the welcome. The bids page is requested
// with user and password in the query, the password box is masked, and stored flight type 2 is
// shown as Scheduled Flight.
TEST_F(StartupTest, StoredLoginFetchesTheOpenBids) {
    Store("Pilot", "USERNAME", "demo");
    Store("Pilot", "PSWRD", "pw");
    Store("Pilot", "PILNO", "1234");
    Store("Options", "optFltType", "2");
    Form_Load(app);
    EXPECT_FALSE(Shown(kWelcome));
    EXPECT_TRUE(Requested("/Operations/flightwire/main.asp?username=demo&pswrd=pw"));
    EXPECT_EQ(app.mainWindow.txtPSWRD.passwordChar, '*');
    EXPECT_EQ(app.bids.flightTypeCaption, "Scheduled Flight");
    EXPECT_EQ(app.mainWindow.frameCurrData.text, "Scheduled Flight");
}

TEST_F(StartupTest, IncompleteLoginShowsTheWelcome) {
    struct Case {
        const char *user, *pswrd, *pilno;
    };
    // Any missing field counts as incomplete, and so does pilot number 0; each gets the welcome
    // and no bids request. Start-up still finishes loading the main window in every case.
    for (const Case& c :
         {Case{"", "pw", "1234"}, Case{"demo", "", "1234"}, Case{"demo", "pw", ""}, Case{"demo", "pw", "0"}}) {
        test::TestApp fresh;
        fresh.p.registry.values[kRegistryPath] = "C:\\FS2002";
        fresh.p.files.put("C:\\FS2002\\Modules\\AutoSave.dll", "dll");
        fresh.p.files.put("C:\\FS2002\\AutoSave.cfg", "AlsoSave=Flightwire AlsoInterval=1 SaveOnGround=Yes");
        fresh.p.settings.values["Flightwire/Pilot/USERNAME"] = c.user;
        fresh.p.settings.values["Flightwire/Pilot/PSWRD"] = c.pswrd;
        fresh.p.settings.values["Flightwire/Pilot/PILNO"] = c.pilno;
        Form_Load(fresh.app);
        SCOPED_TRACE(std::string(c.user) + "/" + c.pswrd + "/" + c.pilno);
        const auto& shown = fresh.p.dialogs.shown;
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& d) { return d.text == kWelcome; }));
        const auto& r = fresh.p.webPages.requests;
        EXPECT_TRUE(std::none_of(r.begin(), r.end(), [](const auto& u) {
            return u.find("/Operations/flightwire/main.asp") != std::string::npos;
        }));
        EXPECT_EQ(fresh.app.ctl("txtPSWRD").passwordChar, '\0');
        EXPECT_TRUE(fresh.app.layout.mainWindowLoaded);
    }
}

// A second copy activates the first by its caption, says so and ends at once. Its caption becomes
// a placeholder, the stored user name is never read, nothing is written, and only the first status
// is reached.
TEST_F(StartupTest, SecondInstanceEndsWithoutTouchingTheSettings) {
    t.p.instance.other = true;
    Store("Pilot", "USERNAME", "demo");
    Form_Load(app);
    EXPECT_EQ(t.p.instance.activated, std::vector<std::string>{"FLW  v2.00"});
    ASSERT_EQ(t.p.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.p.dialogs.shown[0].text, "Flightwire program is already running");
    EXPECT_TRUE(t.p.process.ended);
    EXPECT_FALSE(t.p.process.closeRequested);
    EXPECT_EQ(app.frmFlightwire.caption, "#$#");
    EXPECT_EQ(app.pilot.userName, "");
    EXPECT_TRUE(t.p.settings.writes.empty());
    EXPECT_EQ(statuses, std::vector<std::string>{"Loading please wait..."});
    EXPECT_FALSE(t.p.intervalTimer.enabled());
    EXPECT_FALSE(app.layout.mainWindowLoaded);
}

// With no registry value, start-up stops at the file check. The window is asked to close rather
// than the process being ended, and only the not-found message is shown.
TEST_F(StartupTest, NoFS2002ClosesTheWindow) {
    t.p.registry.values.clear();
    Form_Load(app);
    EXPECT_TRUE(t.p.process.closeRequested);
    EXPECT_FALSE(t.p.process.ended);
    EXPECT_EQ(statuses.back(), "Loading (checking req. files) please wait...");
    EXPECT_EQ(t.p.dialogs.shown.size(), 1u);  // no AutoSave question
    EXPECT_FALSE(t.p.intervalTimer.enabled());
    EXPECT_FALSE(app.layout.mainWindowLoaded);

    // Closing the window then runs the shut-down; start-up never finished, so nothing is stored.
    Form_Unload(app);
    EXPECT_TRUE(t.p.settings.writes.empty());
    EXPECT_TRUE(t.p.process.ended);
}

TEST_F(StartupTest, ACopyThatDidNotFinishStartingNeverWritesTheStore) {
    // A signal closes the window while the second copy's message is open, and again after it; a
    // copy closed half-way through start-up (its map window already placed) writes nothing either.
    t.p.instance.other = true;
    Store("Pilot", "USERNAME", "demo");
    Store("Pilot", "PILNO", "1234");
    // onShow runs Form_Unload while the second-copy message is open, and Form_Unload runs again
    // after Form_Load. Neither call may write the store, and the stored name stays as it was.
    t.p.dialogs.onShow = [&](const test::DialogRecord&) { Form_Unload(app); };
    Form_Load(app);
    Form_Unload(app);
    EXPECT_TRUE(t.p.settings.writes.empty());
    EXPECT_EQ(t.p.settings.get("Flightwire", "Pilot", "USERNAME"), "demo");

    // A second app with the same files closes its window once applying settings is shown. Its map
    // window is loaded by then, yet the unload still writes nothing and ends the process.
    test::TestApp half;
    half.p.registry.values[kRegistryPath] = "C:\\FS2002";
    half.p.files.files = t.p.files.files;
    half.p.time.onYield = [&] {
        if (half.app.frmSplash("lblWarning").text == "Loading (applying settings) please wait...")
            half.app.closeMainWindow();
    };
    Form_Load(half.app);
    ASSERT_TRUE(half.app.frmMap.loaded);
    Form_Unload(half.app);
    EXPECT_TRUE(half.p.settings.writes.empty());
    EXPECT_TRUE(half.p.process.ended);
}

TEST_F(StartupTest, RefusedAutoSaveEndsAtOnce) {
    // Removing the module makes start-up ask. Answering No stops at the file check, before any
    // sound, the interval timer or a settings write.
    t.p.files.remove("C:\\FS2002\\Modules\\AutoSave.dll");
    t.p.dialogs.answers = {Answer::No};
    Form_Load(app);
    EXPECT_TRUE(t.p.process.ended);
    EXPECT_EQ(t.p.dialogs.shown.back().title, "Install the needed AutoSave.DLL?");
    EXPECT_EQ(statuses.back(), "Loading (checking req. files) please wait...");
    EXPECT_TRUE(t.p.interfaceSounds.played.empty());
    EXPECT_FALSE(t.p.intervalTimer.enabled());
    EXPECT_TRUE(t.p.settings.writes.empty());
}

TEST_F(StartupTest, ACloseDuringStartUpStopsIt) {
    // Keeps the fixture's recorder and closes the window once applying settings is shown. Start-up
    // then stops before the layout is set (width stays 0) and before the interval timer starts.
    auto record = t.p.time.onYield;
    t.p.time.onYield = [&] {
        record();
        if (statuses.back() == "Loading (applying settings) please wait...") app.closeMainWindow();
    };
    Form_Load(app);
    EXPECT_TRUE(t.p.process.closeRequested);
    EXPECT_EQ(statuses.back(), "Loading (applying settings) please wait...");
    EXPECT_EQ(app.layout.widthTwips, 0);
    EXPECT_FALSE(t.p.intervalTimer.enabled());
}

TEST_F(StartupTest, AFailingStepIsPassedOver) {
    // Even after the settings load stops early, every status is still shown in order and the main
    // window loads. The sounds box, checked beforehand, ends unchecked.
    Store("Options", "MapZoom", "99");  // stops the settings load
    Store("Options", "Sounds", "N");
    app.mainWindow.chkSounds.value = 1;
    Form_Load(app);
    EXPECT_EQ(statuses, kAllStatuses);
    EXPECT_TRUE(app.layout.mainWindowLoaded);
    EXPECT_FALSE(app.mainWindow.chkSounds.checked());
}

TEST_F(StartupTest, StartupSoundSelection) {
    struct Case {
        std::vector<std::string> candidates;
        double r;
        std::string wantFile;  // empty: the player is not touched
        int wantVolume;
    };
    const std::vector<std::string> five = {"C:\\FLW\\startup_01.mp3", "C:\\FLW\\fejh.aif", "C:\\FLW\\air_traffic.aif",
                                           "C:\\FLW\\flyaway.wav", "C:\\FLW\\other.wav"};
    const Case cases[] = {
        {{"C:\\FLW\\startup_01.mp3"}, 0.0, "C:\\FLW\\fejh.aif", -1200},  // one entry: the program's own, not it
        {{}, 0.5, "C:\\FLW\\fejh.aif", -1200},
        {five, 0.0, "C:\\FLW\\startup_01.mp3", -1900},
        {five, 0.2, "C:\\FLW\\fejh.aif", -1300},
        {five, 0.5, "C:\\FLW\\air_traffic.aif", -300},
        {five, 0.79, "C:\\FLW\\flyaway.wav", -1500},
        {five, 0.9999, "C:\\FLW\\other.wav", -1200},
        {{"C:\\FLW\\startup_01.mp3", "C:\\FLW\\gone.wav"}, 0.6, "", 0},  // the chosen file is missing
    };
    // In the two-entry case, 0.6 picks index 1, gone.wav, which is missing; the player is then
    // neither stopped nor started.
    for (const auto& c : cases) {
        test::TestApp fresh;
        for (const auto& f : five) fresh.p.files.put(f, "sound");
        fresh.app.ctl("chkSounds").value = 1;
        fresh.app.wt.lstStartups = c.candidates;
        fresh.p.random.values = {c.r};
        PlayStartupSound(fresh.app);
        SCOPED_TRACE(c.wantFile + " r=" + std::to_string(c.r));
        auto& player = fresh.p.interfaceSounds;
        if (c.wantFile.empty()) {
            EXPECT_EQ(player.stops, 0);
            EXPECT_TRUE(player.played.empty());
            continue;
        }
        // A play stops the player once, then plays exactly once.
        ASSERT_EQ(player.played.size(), 1u);
        EXPECT_EQ(player.played[0].file, c.wantFile);
        EXPECT_EQ(player.played[0].volume, c.wantVolume);
        EXPECT_EQ(player.playCount, 1);
        EXPECT_EQ(player.stops, 1);
    }
}

// With sounds off, the player's volume, file and stop count all stay as they were set.
TEST_F(StartupTest, NoStartupSoundWithSoundsOff) {
    t.p.files.put("C:\\FLW\\fejh.aif", "sound");
    app.mainWindow.chkSounds.value = 0;
    t.p.interfaceSounds.vol = -42;
    PlayStartupSound(app);
    EXPECT_EQ(t.p.interfaceSounds.stops, 0);
    EXPECT_EQ(t.p.interfaceSounds.vol, -42);
    EXPECT_TRUE(t.p.interfaceSounds.file.empty());
}

// Runs with the map window both open and closed. Shut-down restores a minimised main window to
// normal, stores its left position, cancels web requests, and stops and closes the player. It
// unloads and hides the settings window, then ends the process.
TEST_F(StartupTest, ShutDown) {
    for (bool mapClosed : {false, true}) {
        test::TestApp fresh;
        App& a = fresh.app;
        int mapUnloads = 0;
        a.frmMap.on("Form_Unload", [&](int) { ++mapUnloads; });
        a.frmMap.loaded = true;
        a.frmSettings.loaded = true;
        a.frmSettings.visible = true;
        a.layout.mapClosed = mapClosed;
        a.frmFlightwire.windowState = WindowState::Minimized;
        a.frmFlightwire.visible = false;
        a.frmFlightwire.left = 3000;
        a.layout.mainWindowLoaded = true;
        fresh.p.interfaceSounds.playing = true;
        Form_Unload(a);
        SCOPED_TRACE(mapClosed);
        EXPECT_EQ(a.frmFlightwire.windowState, WindowState::Normal);
        EXPECT_EQ(fresh.p.settings.get("Flightwire", "Screen", "Left"), "3000");
        EXPECT_EQ(fresh.p.webPages.cancels, 1);
        EXPECT_FALSE(fresh.p.interfaceSounds.playing);
        EXPECT_EQ(fresh.p.interfaceSounds.closes, 1);
        // The map is unloaded only if it was not already closed, so a closed map keeps its loaded
        // flag.
        EXPECT_EQ(mapUnloads, mapClosed ? 0 : 1);
        EXPECT_EQ(a.frmMap.loaded, mapClosed);
        EXPECT_FALSE(a.frmSettings.loaded);
        EXPECT_FALSE(a.frmSettings.visible);
        EXPECT_TRUE(fresh.p.process.ended);
    }
}

}  // namespace
}  // namespace fw::startup
