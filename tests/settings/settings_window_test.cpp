// The settings window: loading the "Settings" section, applying, OK, Cancel and the menu.
#include "settings/settings_window.h"

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "test_platform.h"

namespace fw::settings {
namespace {

// Fixture whose SetUp wires the settings window's handlers before each test; Store and Stored work
// on the Settings section of the fake store.
struct SettingsWindowTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    Form& w = app.frmSettings;
    void SetUp() override { WireSettings(app); }
    void Store(const std::string& key, const std::string& value) {
        t.p.settings.values["Flightwire/Settings/" + key] = value;
    }
    std::string Stored(const std::string& key) { return t.p.settings.get("Flightwire", "Settings", key); }
};

TEST_F(SettingsWindowTest, EmptyStore) {
    // Controls start at the opposite of the expected results, so each check proves the load wrote
    // it: an absent sound item turns on and an absent program item turns off.
    for (int i : app.settingsWindow.chkInfltSnd.indices()) app.settingsWindow.chkInfltSnd[i].value = 0;
    app.settingsWindow.chkSplProgram[1].value = 1;
    LoadSettingsSection(app);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(app.settingsWindow.chkInfltSnd[i].value, 1) << i;
    EXPECT_EQ(app.preferences.inflightSounds, std::vector<std::string>(11, "Y"));
    // Seatbelt defaults to option 0, "Auto", and special ATC to option 2, "NONE".
    EXPECT_EQ(app.settingsWindow.optSeatbelt[0].value, 1);
    EXPECT_EQ(app.preferences.seatbeltMode, "Auto");
    EXPECT_EQ(app.settingsWindow.optSpecialATC[2].value, 1);
    EXPECT_EQ(app.preferences.specialAtc, "NONE");
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(app.settingsWindow.chkSplProgram[i].value, 0) << i;
    EXPECT_EQ(app.preferences.specialPrograms, std::vector<std::string>(4, ""));
    // Loading the section loads the window without showing it.
    EXPECT_TRUE(w.loaded);
    EXPECT_FALSE(w.visible);
}

TEST_F(SettingsWindowTest, StoredValuesAndTheirRules) {
    Store("InfltSnd-3", "N");
    Store("InfltSnd-4", "x");  // anything but empty or "Y" is off, and kept as read
    // Auto_Manual selects seatbelt option 1, and VATSIM selects ATC option 0.
    Store("Seatbelt", "Auto_Manual");
    Store("SpecialATC", "VATSIM");
    Store("SpecialProg1", "Y");
    Store("SpecialProg2", "y");  // only "Y" is on
    LoadSettingsSection(app);
    EXPECT_EQ(app.settingsWindow.chkInfltSnd[3].value, 0);
    EXPECT_EQ(app.preferences.inflightSounds[3], "N");
    EXPECT_EQ(app.settingsWindow.chkInfltSnd[4].value, 0);
    EXPECT_EQ(app.preferences.inflightSounds[4], "x");
    EXPECT_EQ(app.settingsWindow.optSeatbelt[1].value, 1);
    EXPECT_EQ(app.settingsWindow.optSeatbelt[0].value, 0);
    EXPECT_EQ(app.preferences.seatbeltMode, "Auto_Manual");
    EXPECT_EQ(app.settingsWindow.optSpecialATC[0].value, 1);
    EXPECT_EQ(app.preferences.specialAtc, "VATSIM");
    EXPECT_EQ(app.settingsWindow.chkSplProgram[1].value, 1);
    EXPECT_EQ(app.settingsWindow.chkSplProgram[2].value, 0);
    EXPECT_EQ(app.preferences.specialPrograms, (std::vector<std::string>{"", "Y", "y", ""}));

    // Applying stores "N" again, and writes every item, changed or not.
    t.p.settings.writes.clear();
    // Apply writes all 17 keys in order: 11 sound items, Seatbelt, SpecialATC, then 4 programs.
    // Each unchecked box is stored and kept as N, replacing the x and y read earlier.
    w.click(app.settingsWindow.cmdApply);
    EXPECT_EQ(Stored("InfltSnd-3"), "N");
    EXPECT_EQ(Stored("InfltSnd-4"), "N");
    EXPECT_EQ(app.preferences.inflightSounds[4], "N");
    EXPECT_EQ(Stored("SpecialProg2"), "N");
    EXPECT_EQ(app.preferences.specialPrograms, (std::vector<std::string>{"N", "Y", "N", "N"}));
    EXPECT_EQ(t.p.settings.writes.size(), 11u + 2u + 4u);
    EXPECT_EQ(t.p.settings.writes.front(), "Settings/InfltSnd-0=Y");
    EXPECT_EQ(t.p.settings.writes[11], "Settings/Seatbelt=Auto_Manual");
    EXPECT_EQ(t.p.settings.writes[12], "Settings/SpecialATC=VATSIM");
    EXPECT_EQ(t.p.settings.writes.back(), "Settings/SpecialProg3=N");
}

// A mode that matches no option leaves the options as they were, here option 2, while the
// preference keeps the stored text.
TEST_F(SettingsWindowTest, AnUnknownStoredModeSelectsNothing) {
    Store("Seatbelt", "Sometimes");
    w.setValue(app.settingsWindow.optSeatbelt[2], 1);
    LoadSettingsSection(app);
    EXPECT_EQ(app.preferences.seatbeltMode, "Sometimes");
    EXPECT_EQ(app.settingsWindow.optSeatbelt[2].value, 1);
    EXPECT_EQ(app.settingsWindow.optSeatbelt[0].value, 0);
}

TEST_F(SettingsWindowTest, CancelDiscardsAndTheNextOpeningShowsTheStore) {
    app.frmFlightwire.click(app.mainWindow.MenuSettings);
    EXPECT_TRUE(w.visible);
    // The menu shows the window centred: (19200 − 7500) / 2 = 5850 and (14400 − 6000) / 2 = 4200.
    EXPECT_EQ(w.left, (19200 - 7500) / 2);
    EXPECT_EQ(w.top, (14400 - 6000) / 2);

    w.click(app.settingsWindow.chkInfltSnd[5]);
    w.click(app.settingsWindow.optSeatbelt[2]);
    t.p.settings.writes.clear();
    // Cancel unloads the window without writing, so the clicks above never reach the preferences.
    w.click(app.settingsWindow.cmdCancel);
    EXPECT_FALSE(w.visible);
    EXPECT_FALSE(w.loaded);
    EXPECT_TRUE(t.p.settings.writes.empty());
    EXPECT_EQ(app.preferences.inflightSounds[5], "Y");
    EXPECT_EQ(app.preferences.seatbeltMode, "Auto");

    // Reopening reloads from the store, so the cancelled clicks are gone.
    app.frmFlightwire.click(app.mainWindow.MenuSettings);
    EXPECT_EQ(app.settingsWindow.chkInfltSnd[5].value, 1);
    EXPECT_EQ(app.settingsWindow.optSeatbelt[0].value, 1);
    EXPECT_EQ(app.settingsWindow.optSeatbelt[2].value, 0);
}

TEST_F(SettingsWindowTest, OkAppliesAndCloses) {
    app.frmFlightwire.click(app.mainWindow.MenuSettings);
    w.click(app.settingsWindow.chkInfltSnd[10]);
    w.click(app.settingsWindow.optSpecialATC[1]);
    w.click(app.settingsWindow.chkSplProgram[0]);
    // Apply keeps the window open and updates the preferences; ATC option 1 is Other-ATC.
    w.click(app.settingsWindow.cmdApply);
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(app.preferences.inflightSounds[10], "N");
    EXPECT_EQ(app.preferences.specialAtc, "Other-ATC");

    // The second click turns sound item 10 back on, and OK applies that before closing, so the
    // store ends with Y.
    w.click(app.settingsWindow.chkInfltSnd[10]);
    w.click(app.settingsWindow.cmdOK);
    EXPECT_FALSE(w.visible);
    EXPECT_FALSE(w.loaded);
    EXPECT_EQ(Stored("InfltSnd-10"), "Y");
    EXPECT_EQ(Stored("SpecialATC"), "Other-ATC");
    EXPECT_EQ(Stored("SpecialProg0"), "Y");
    EXPECT_EQ(app.preferences.specialPrograms[0], "Y");

    // The next opening shows what was stored.
    app.frmFlightwire.click(app.mainWindow.MenuSettings);
    EXPECT_EQ(app.settingsWindow.optSpecialATC[1].value, 1);
    EXPECT_EQ(app.settingsWindow.chkSplProgram[0].value, 1);
}

}  // namespace
}  // namespace fw::settings
