// Loading and saving the main window's share of the settings store.
#include <gtest/gtest.h>

#include "common/text.h"
#include "info/map.h"
#include "settings/settings.h"
#include "test_platform.h"

namespace fw::settings {
namespace {

// Fixture with one test app whose fake platform holds the settings store; main and map refer to
// the app's two forms so tests can set their geometry and options directly.
struct SettingsStoreTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    Form& main = app.frmFlightwire;
    Form& map = app.frmMap;

    // Seeds the fake store under the Flightwire/section/key form that the loader reads.
    void Store(const std::string& section, const std::string& key, const std::string& value) {
        t.p.settings.values["Flightwire/" + section + "/" + key] = value;
    }
    // An absent key reads back as an empty string, which the flight-type check further down relies
    // on.
    std::string Stored(const std::string& section, const std::string& key) {
        return t.p.settings.get("Flightwire", section, key);
    }
};

TEST_F(SettingsStoreTest, FirstRunDefaults) {
    // The map options are moved away from their defaults first, so the checks below prove the
    // loader resets them to MapOnTop checked, Auto and zoom 0.
    app.mapWindow.chkMapOnTop.value = 0;
    map.setValue(app.mapWindow.optManual, 1);
    map.setValue(app.mapWindow.optZoom[4], 1);
    LoadWindowSettings(app);

    EXPECT_EQ(main.top, 0);
    // With nothing stored, the main window is centred horizontally at the top: (19200 − 5550) / 2
    // = 6825 twips. The map window likewise gets (19200 − 9000) / 2 = 5100.
    EXPECT_EQ(main.left, (19200 - 5550) / 2);
    EXPECT_EQ(map.top, 0);
    EXPECT_EQ(map.left, (19200 - 9000) / 2);
    // Loading the settings also loads the map window but leaves it hidden.
    EXPECT_TRUE(map.loaded);
    EXPECT_FALSE(map.visible);

    // An absent flag counts as checked for all four boxes, and a checked KeepOnTop registers the
    // main window as topmost.
    for (const char* box : {"chkKeepOnTop", "chkSounds", "chkInfltSounds", "chkMap"})
        EXPECT_TRUE(app.checked(box)) << box;
    EXPECT_TRUE(t.p.windows.topmost["frmFlightwire"]);
    EXPECT_EQ(app.mainWindow.optFltType[0].value, 1);
    // Flight type 0 is selected by default, and its caption is the bid caption ending in a line
    // break.
    EXPECT_EQ(app.bids.flightTypeCaption, "Bid Flight: \r\n");
    EXPECT_EQ(app.mapWindow.optMapAuto.value, 1);
    EXPECT_EQ(app.mapWindow.optManual.value, 0);
    EXPECT_EQ(app.mapWindow.optZoom[0].value, 1);
    EXPECT_EQ(app.mapWindow.optZoom[4].value, 0);
    EXPECT_EQ(app.mapWindow.chkMapOnTop.value, 1);

    // With no stored pilot, the user name stays empty while the text boxes show prompts. The
    // password prompt shows in clear because no password character is set.
    EXPECT_EQ(app.pilot.userName, "");
    EXPECT_EQ(app.mainWindow.txtUSERNAME.text, "enter username");
    EXPECT_EQ(app.mainWindow.txtPSWRD.text, "enter password");
    EXPECT_EQ(app.mainWindow.txtPSWRD.passwordChar, '\0');
    EXPECT_EQ(app.pilot.pilotNumber, 0);

    // The "Settings" section, through LoadSettingsSection.
    EXPECT_EQ(app.preferences.seatbeltMode, "Auto");
    EXPECT_EQ(app.preferences.specialAtc, "NONE");
    EXPECT_EQ(app.preferences.inflightSounds, std::vector<std::string>(11, "Y"));
    EXPECT_EQ(app.preferences.specialPrograms, std::vector<std::string>(4, ""));
    // Loading alone never writes to the store.
    EXPECT_TRUE(t.p.settings.writes.empty());
}

// One placement case: the stored left and top as text, the screen and window size in twips, then
// the left, top and width expected after loading.
struct Placement {
    const char* left;
    const char* top;
    int screenW, screenH, width, height;
    int wantLeft, wantTop, wantWidth;
};

TEST_F(SettingsStoreTest, MainWindowPlacement) {
    // Worked numbers: the right edge gives 19200 − 6000 − 100 = 13100, and the bottom gives 14400
    // − 4335 − 400 = 9665. With one coordinate missing, first-run placement gives left (19200 −
    // 6000) / 2 = 6600 and top 0. A window wider than a 5000 screen keeps its width at a stored
    // position but is narrowed to 5000 when it must be centred.
    const Placement cases[] = {
        {"30000", "0", 19200, 14400, 6000, 4335, 13100, 0, 6000},      // right edge pulled in, 100 twips margin
        {"2340", "1000", 19200, 14400, 6000, 4335, 2340, 1000, 6000},  // fits: as stored
        {"-500", "-20", 19200, 14400, 6000, 4335, 0, 0, 6000},         // negatives to the edge
        {"100", "14000", 19200, 14400, 6000, 4335, 100, 14400 - 4335 - 400, 6000},
        {"100", "100", 5000, 3000, 6000, 4335, 0, 0, 6000},    // larger than the screen: at 0
        {"", "500", 19200, 14400, 6000, 4335, 6600, 0, 6000},  // one missing: first-run placement
        {"700", "", 5000, 14400, 6000, 4335, 0, 0, 5000},      // too wide to centre: narrowed
    };
    for (const auto& c : cases) {
        // A fresh app for each case, so no placement from an earlier case carries over.
        test::TestApp fresh;
        Form& f = fresh.app.frmFlightwire;
        fresh.p.windows.screenW = c.screenW;
        fresh.p.windows.screenH = c.screenH;
        f.width = c.width;
        f.height = c.height;
        fresh.p.settings.values["Flightwire/Screen/Left"] = c.left;
        fresh.p.settings.values["Flightwire/Screen/Top"] = c.top;
        LoadWindowSettings(fresh.app);
        // Names the stored pair so a failing case can be told apart.
        SCOPED_TRACE(std::string(c.left) + "," + c.top);
        EXPECT_EQ(f.left, c.wantLeft);
        EXPECT_EQ(f.top, c.wantTop);
        EXPECT_EQ(f.width, c.wantWidth);
    }
}

// The map window may sit up to 300 twips off the left and 100 off the top. At 12900 it keeps 6300
// of its 9000 width on screen, 70%, and stays. Further out it is pulled back to 10190 (19200 −
// 9000 − 10) and 6500 (14400 − 7500 − 400), and never below 0 on a small screen.
TEST_F(SettingsStoreTest, MapWindowPlacement) {
    // Map window 9000 x 7500 on a 19200 x 14400 screen.
    const Placement cases[] = {
        {"-300", "-100", 19200, 14400, 9000, 7500, -300, -100, 9000},  // may start partly off screen
        {"-301", "-101", 19200, 14400, 9000, 7500, 0, 0, 9000},
        {"12900", "9000", 19200, 14400, 9000, 7500, 12900, 9000, 9000},  // 70% on screen: stays
        {"14000", "9200", 19200, 14400, 9000, 7500, 10190, 6500, 9000},  // pulled back in
        {"14000", "9200", 8000, 7000, 9000, 7500, 0, 0, 9000},           // and never below 0
        {"", "", 19200, 14400, 9000, 7500, 5100, 0, 9000},               // first run: centred at the top
        {"", "", 8000, 14400, 9000, 7500, 0, 0, 8000},
    };
    for (const auto& c : cases) {
        test::TestApp fresh;
        Form& f = fresh.app.frmMap;
        fresh.p.windows.screenW = c.screenW;
        fresh.p.windows.screenH = c.screenH;
        f.width = c.width;
        f.height = c.height;
        fresh.p.settings.values["Flightwire/Screen/Map-Left"] = c.left;
        fresh.p.settings.values["Flightwire/Screen/Map-Top"] = c.top;
        LoadWindowSettings(fresh.app);
        SCOPED_TRACE(std::string(c.left) + "," + c.top);
        EXPECT_EQ(f.left, c.wantLeft);
        EXPECT_EQ(f.top, c.wantTop);
        EXPECT_EQ(f.width, c.wantWidth);
    }
}

// Seeds every section the loader reads and checks that each value lands both in the app state and
// in the matching control.
TEST_F(SettingsStoreTest, StoredChoicesAreLoaded) {
    Store("Pilot", "USERNAME", "demo");
    Store("Pilot", "PSWRD", "secret");
    Store("Pilot", "PILNO", "1234");
    Store("Options", "optFltType", "3");
    Store("Options", "strLastURL", "http://sv.test/applet/dr.asp?x=1");
    Store("Options", "Sounds", "N");
    Store("Options", "Sounds-Inflight", "n");
    Store("Options", "Map", "no");  // only "N" unchecks
    Store("Options", "MapAutoMan", "Manual");
    Store("Options", "MapZoom", "6");
    Store("Options", "FS2002Path", "D:\\Old");
    Store("Last", "MinsAgoMovie", "45");
    Store("Last", "MovieTitle", "Airplane");
    Store("Last", "MovieIDNumber", "M42");
    Store("Last", "MovieTrailerURL", "http://movies.test/t/42");
    Store("Settings", "Seatbelt", "Manual");
    LoadWindowSettings(app);

    EXPECT_EQ(app.pilot.userName, "demo");
    EXPECT_EQ(app.mainWindow.txtUSERNAME.text, "demo");
    EXPECT_EQ(app.pilot.password, "secret");
    EXPECT_EQ(app.mainWindow.txtPSWRD.text, "secret");
    // A stored password switches the box to masked entry with '*'.
    EXPECT_EQ(app.mainWindow.txtPSWRD.passwordChar, '*');
    EXPECT_EQ(app.pilot.pilotNumber, 1234);
    EXPECT_EQ(app.mainWindow.lblPILNO.text, "1234");
    EXPECT_EQ(app.mainWindow.optFltType[3].value, 1);
    EXPECT_EQ(app.mainWindow.optFltType[0].value, 0);
    // Flight type 3 gives the personal caption and hides the open-bids list.
    EXPECT_EQ(app.bids.flightTypeCaption, "Personal Flight");
    EXPECT_FALSE(app.mainWindow.cmbOpenBids.visible);
    EXPECT_EQ(app.schedule.lastAddress, "http://sv.test/applet/dr.asp?x=1");
    EXPECT_FALSE(app.mainWindow.chkSounds.checked());
    EXPECT_FALSE(app.mainWindow.chkInfltSounds.checked());
    EXPECT_TRUE(app.mainWindow.chkMap.checked());
    EXPECT_EQ(app.mapWindow.optManual.value, 1);
    EXPECT_EQ(app.mapWindow.optZoom[6].value, 1);
    EXPECT_EQ(app.mapWindow.optZoom[0].value, 0);
    EXPECT_EQ(app.install.simulatorFolder, "D:\\Old");
    EXPECT_EQ(app.movie.minutesRunning, 45);
    EXPECT_EQ(app.movie.title, "Airplane");
    EXPECT_EQ(app.movie.boxOfficeId, "M42");
    EXPECT_EQ(app.movie.trailerAddress, "http://movies.test/t/42");
    EXPECT_EQ(app.preferences.seatbeltMode, "Manual");
}

// The same stored text goes to the main window's KeepOnTop and the map's MapOnTop, showing that
// the two are compared differently.
TEST_F(SettingsStoreTest, LetterCaseOfTheStoredFlags) {
    struct Case {
        const char* stored;
        int keepOnTop;  // "N" in any case unchecks
        int mapOnTop;   // only exactly "N" unchecks
    };
    const Case cases[] = {{"N", 0, 0}, {"n", 0, 1}, {"Y", 1, 1}, {"", 1, 1}, {"off", 1, 1}};
    for (const auto& c : cases) {
        test::TestApp fresh;
        fresh.p.settings.values["Flightwire/Options/KeepOnTop"] = c.stored;
        fresh.p.settings.values["Flightwire/Options/MapOnTop"] = c.stored;
        // The map box starts at the opposite of the expected value, so a box the loader left
        // unchanged would fail the check.
        fresh.app.frmMap("chkMapOnTop").value = 1 - c.mapOnTop;
        LoadWindowSettings(fresh.app);
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(fresh.app.ctl("chkKeepOnTop").value, c.keepOnTop);
        // The main window is registered as topmost exactly when KeepOnTop ends up checked.
        EXPECT_EQ(fresh.p.windows.topmost.count("frmFlightwire") != 0, c.keepOnTop == 1);
        EXPECT_EQ(fresh.app.frmMap("chkMapOnTop").value, c.mapOnTop);
    }
}

// Only exactly "Auto" or an empty value selects automatic map placement, while "auto" in lower
// case selects manual. Minutes of "12.5" give 12, and 0, negative or unparsable text leave the
// preset 7.
TEST_F(SettingsStoreTest, MapMethodAndMovieMinutesRules) {
    struct Case {
        const char* method;
        bool autoMap;
        const char* minutes;
        std::int32_t wantMinutes;  // preset 7: kept unless the stored value is above 0
    };
    const Case cases[] = {{"Auto", true, "30", 30},
                          {"", true, "0", 7},
                          {"auto", false, "-5", 7},
                          {"Manual", false, "abc", 7},
                          {"x", false, "12.5", 12}};
    for (const auto& c : cases) {
        test::TestApp fresh;
        fresh.app.movie.minutesRunning = 7;
        fresh.p.settings.values["Flightwire/Options/MapAutoMan"] = c.method;
        fresh.p.settings.values["Flightwire/Last/MinsAgoMovie"] = c.minutes;
        LoadWindowSettings(fresh.app);
        SCOPED_TRACE(std::string(c.method) + "/" + c.minutes);
        EXPECT_EQ(fresh.app.frmMap("optMapAuto").value == 1, c.autoMap);
        EXPECT_EQ(fresh.app.frmMap("optManual").value == 1, !c.autoMap);
        EXPECT_EQ(fresh.app.movie.minutesRunning, c.wantMinutes);
    }
}

TEST_F(SettingsStoreTest, AValueThatCannotBeReadIsSkippedAndNeverOverwritten) {
    // A pilot number beyond 16 bits, a zoom index that names no option, a flight type likewise and
    // a movie's minutes beyond 32 bits: each keeps its design value, the rest still load.
    Store("Pilot", "USERNAME", "demo");
    // 40000 is rejected, so the label keeps its design text 000 and the pilot number stays 0.
    Store("Pilot", "PILNO", "40000");
    // Index 7 names no flight-type option, so option 0 stays selected.
    Store("Options", "optFltType", "7");
    Store("Options", "Sounds", "N");
    Store("Options", "MapZoom", "12");  // there are ten zoom options
    Store("Options", "MapOnTop", "N");
    Store("Options", "FS2002Path", "D:\\Old");
    // 9999999999 does not fit in 32 bits, so minutesRunning keeps 0.
    Store("Last", "MinsAgoMovie", "9999999999");
    Store("Last", "MovieTitle", "Airplane");
    Store("Settings", "Seatbelt", "Manual");
    LoadWindowSettings(app);
    EXPECT_EQ(app.mainWindow.lblPILNO.text, "000");
    EXPECT_EQ(app.pilot.pilotNumber, 0);
    EXPECT_EQ(app.mainWindow.optFltType[0].value, 1);
    EXPECT_EQ(app.mapWindow.optZoom[0].value, 1);
    EXPECT_EQ(app.movie.minutesRunning, 0);
    // The failed step leaves a message in lastStepError, while the remaining keys still load.
    EXPECT_NE(app.lastStepError, "");
    EXPECT_EQ(app.pilot.userName, "demo");
    EXPECT_FALSE(app.mainWindow.chkSounds.checked());
    EXPECT_EQ(app.mapWindow.chkMapOnTop.value, 0);
    EXPECT_EQ(app.install.simulatorFolder, "D:\\Old");
    EXPECT_EQ(app.movie.title, "Airplane");
    EXPECT_EQ(app.preferences.seatbeltMode, "Manual");

    // Shut-down and the map window's close store everything else, but leave the unread values.
    SaveWindowSettings(app);
    // The map window's unload stores the map keys, which SaveWindowSettings does not write, as the
    // save-order test shows.
    info::frmMap_Form_Unload(app);
    // Each value that failed to load still holds its stored text, since saving skips it rather
    // than writing the design value.
    EXPECT_EQ(Stored("Pilot", "PILNO"), "40000");
    EXPECT_EQ(Stored("Options", "optFltType"), "7");
    EXPECT_EQ(Stored("Options", "MapZoom"), "12");
    EXPECT_EQ(Stored("Last", "MinsAgoMovie"), "9999999999");
    EXPECT_EQ(Stored("Options", "Sounds"), "N");
    EXPECT_EQ(Stored("Options", "MapOnTop"), "N");
    EXPECT_EQ(Stored("Pilot", "USERNAME"), "demo");

    // A value the program sets itself during the run is stored as any other.
    app.mainWindow.lblPILNO.text = "1234";
    // Once the program sets these controls itself, the skip no longer applies and the new values
    // are written.
    main.setValue(app.mainWindow.optFltType[2], 1);
    map.setValue(app.mapWindow.optZoom[3], 1);
    SaveWindowSettings(app);
    info::frmMap_Form_Unload(app);
    EXPECT_EQ(Stored("Pilot", "PILNO"), "1234");
    EXPECT_EQ(Stored("Options", "optFltType"), "2");
    EXPECT_EQ(Stored("Options", "MapZoom"), "3");
}

// Checks the exact sequence of writes; map keys are absent here, and so are Last keys, since no
// movie title is set.
TEST_F(SettingsStoreTest, SavesEveryKeyInOrder) {
    main.left = 2340;
    main.top = 1000;
    // Saving sets a minimized window back to Normal, as checked after the call.
    main.windowState = WindowState::Minimized;
    main.setValue(app.mainWindow.optFltType[2], 1);
    main.setValue(app.mainWindow.chkKeepOnTop, 1);
    main.setValue(app.mainWindow.chkSounds, 0);
    main.setValue(app.mainWindow.chkInfltSounds, 1);
    main.setValue(app.mainWindow.chkMap, 0);
    app.schedule.lastAddress = "http://sv.test/applet/dr.asp?a=b";
    // Never typed: the prompt texts are saved as they are.
    SaveWindowSettings(app);

    EXPECT_EQ(main.windowState, WindowState::Normal);
    // Checked boxes store Y and unchecked ones N. The label's design text 000 is stored as the
    // pilot number, and FS2002Path carries the default folder.
    const std::vector<std::string> want = {
        "Screen/Left=2340",
        "Screen/Top=1000",
        "Pilot/USERNAME=enter username",
        "Pilot/PSWRD=enter password",
        "Pilot/PILNO=000",
        "Options/optFltType=2",
        "Options/strLastURL=http://sv.test/applet/dr.asp?a=b",
        "Options/KeepOnTop=Y",
        "Options/Sounds=N",
        "Options/Sounds-Inflight=Y",
        "Options/Map=N",
        "Options/FS2002Path=C:\\FS2002",
    };
    EXPECT_EQ(t.p.settings.writes, want);  // no movie title: no "Last" keys
}

// The app's own title replaces the stale stored one, and the four Last keys are written just
// before FS2002Path, which stays the final write.
TEST_F(SettingsStoreTest, MovieKeysAreSavedOnlyWithATitle) {
    Store("Last", "MovieTitle", "Old title");
    app.movie.title = "Airplane";
    app.movie.minutesRunning = 75;
    app.movie.boxOfficeId = "M42";
    app.movie.trailerAddress = "http://movies.test/t/42";
    SaveWindowSettings(app);
    const auto& w = t.p.settings.writes;
    // Takes the last five writes the save made.
    const std::vector<std::string> tail(w.end() - 5, w.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Last/MinsAgoMovie=75", "Last/MovieTitle=Airplane",
                                              "Last/MovieIDNumber=M42", "Last/MovieTrailerURL=http://movies.test/t/42",
                                              "Options/FS2002Path=C:\\FS2002"}));
}

// For a 5550 × 4335 window, a position up to 99 twips past the point where the far edge meets the
// screen edge is kept: 19200 − 5550 + 99 = 13749 and 14400 − 4335 + 99 = 10164. At +100 the stored
// values are 0, as they are for negative positions.
TEST_F(SettingsStoreTest, SavedPositionRules) {
    struct Case {
        int left, top;
        const char* wantLeft;
        const char* wantTop;
    };
    // Window 5550 x 4335 on 19200 x 14400.
    const Case cases[] = {
        {2340, 1000, "2340", "1000"},
        {0, 0, "0", "0"},
        {-15, -15, "0", "0"},
        {19200 - 5550 + 99, 14400 - 4335 + 99, "13749", "10164"},  // just inside the 100-twip allowance
        {19200 - 5550 + 100, 14400 - 4335 + 100, "0", "0"},        // partly off screen: at the edge
    };
    for (const auto& c : cases) {
        test::TestApp fresh;
        fresh.app.frmFlightwire.left = c.left;
        fresh.app.frmFlightwire.top = c.top;
        SaveWindowSettings(fresh.app);
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        EXPECT_EQ(fresh.p.settings.get("Flightwire", "Screen", "Left"), c.wantLeft);
        EXPECT_EQ(fresh.p.settings.get("Flightwire", "Screen", "Top"), c.wantTop);
    }
}

// With every flight-type option cleared there is no selected index, and the key reads back as
// empty.
TEST_F(SettingsStoreTest, NoFlightTypeSelectedWritesNoIndex) {
    for (int i : app.mainWindow.optFltType.indices()) app.mainWindow.optFltType[i].value = 0;
    SaveWindowSettings(app);
    EXPECT_EQ(Stored("Options", "optFltType"), "");
}

TEST_F(SettingsStoreTest, SavedChoicesLoadBackTheSame) {
    app.mainWindow.txtUSERNAME.text = "demo";
    app.mainWindow.txtPSWRD.text = "secret";
    app.mainWindow.lblPILNO.text = "321";
    main.setValue(app.mainWindow.optFltType[4], 1);
    main.setValue(app.mainWindow.chkKeepOnTop, 0);
    main.setValue(app.mainWindow.chkSounds, 1);
    main.setValue(app.mainWindow.chkInfltSounds, 0);
    main.setValue(app.mainWindow.chkMap, 1);
    main.left = 1500;
    main.top = 600;
    app.movie.title = "Airplane";
    app.movie.minutesRunning = 20;
    SaveWindowSettings(app);

    // A second app loads from a copy of the first app's store, acting as the next program start.
    test::TestApp next;
    next.p.settings.values = t.p.settings.values;
    LoadWindowSettings(next.app);
    Form& f = next.app.frmFlightwire;
    EXPECT_EQ(f.left, 1500);
    EXPECT_EQ(f.top, 600);
    EXPECT_EQ(next.app.pilot.userName, "demo");
    EXPECT_EQ(next.app.pilot.password, "secret");
    EXPECT_EQ(next.app.pilot.pilotNumber, 321);
    EXPECT_EQ(f("optFltType", 4).value, 1);
    EXPECT_EQ(f("chkKeepOnTop").value, 0);
    EXPECT_EQ(f("chkSounds").value, 1);
    EXPECT_EQ(f("chkInfltSounds").value, 0);
    EXPECT_EQ(f("chkMap").value, 1);
    EXPECT_EQ(next.app.movie.title, "Airplane");
    EXPECT_EQ(next.app.movie.minutesRunning, 20);
    // The folder was never set in the first app, yet it still round-trips as the default
    // C:\FS2002.
    EXPECT_EQ(next.app.install.simulatorFolder, "C:\\FS2002");
}

}  // namespace
}  // namespace fw::settings
