// The cabin panel: signs, switch pictures and the sound check boxes behind them.
#include "cabin/signs.h"

#include <gtest/gtest.h>

#include "test_platform.h"

namespace fw::cabin {
namespace {

// The fixture wires the cabin onto a test app, marks the main window loaded, and starts with both
// sound boxes at 1 and their switches shown ON, so that boxes and pictures agree before each test.
struct SignsTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    Form& f = app.frmFlightwire;
    // The interface-sound player, which receives the sign chimes and switch clicks these tests
    // count.
    test::FakePlayer& bg = t.p.interfaceSounds;

    void SetUp() override {
        WireCabin(app);
        app.layout.mainWindowLoaded = true;
        app.mainWindow.chkSounds.value = 1;
        app.mainWindow.chkInfltSounds.value = 1;
        ShowSwitch(app, kSwitchSounds, true);
        ShowSwitch(app, kSwitchInfltSounds, true);
        for (const char* file : {"click.wav", "atdisc.wav"}) t.p.files.put(std::string("C:\\FLW\\") + file, "RIFF");
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        // Keeps only the file name after the last backslash; with no backslash, rfind gives npos
        // and npos + 1 wraps to 0, so the whole name is kept.
        for (const auto& p : bg.played) out.push_back(p.file.substr(p.file.rfind('\\') + 1));
        return out;
    }
    // compact shows the small signs frame, and monitoring hides the options frame, which decides
    // whether switch clicks make a sound.
    void Layout(bool compact, bool monitoring) {
        app.mainWindow.frameSigns.visible = compact;
        app.mainWindow.frameOptions.visible = !monitoring;
    }
};

TEST_F(SignsTest, EitherCopyOfASignSwitchesBothWithOneChime) {
    struct Case {
        const char* clicked;
        const char* twin;
        const char* tipName;
        const char* onLook;
    } cases[] = {{"picSeatbelts2", "picSeatbelts", "Seatbelts", "picSeatbeltsOn"},
                 {"picSeatbelts", "picSeatbelts2", "Seatbelts", "picSeatbeltsOn"},
                 {"picSmoking2", "picSmoking", "No Smoking", "picSmokingOn"},
                 {"picSmoking", "picSmoking2", "No Smoking", "picSmokingOn"}};
    // Each case clicks one copy of a sign and checks that both copies take the same tag, tooltip
    // and ON picture, with exactly one atdisc.wav at volume -500.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        bg.played.clear();
        f.click(c.clicked);
        EXPECT_EQ(Played(), std::vector<std::string>{"atdisc.wav"});
        EXPECT_EQ(bg.played[0].volume, -500);
        for (const char* copy : {c.clicked, c.twin}) {
            EXPECT_EQ(f(copy).tag, "ON");
            EXPECT_EQ(f(copy).toolTip, std::string(c.tipName) + " is ON");
            EXPECT_EQ(f(copy).picture, f(c.onLook).picture);
        }
        // The state is read from the clicked copy, and anything but "OFF" counts as on.
        f(c.twin).tag = "";
        f(c.clicked).tag = "OFF";
        f.click(c.twin);
        for (const char* copy : {c.clicked, c.twin}) {
            EXPECT_EQ(f(copy).tag, "OFF");
            EXPECT_EQ(f(copy).toolTip, std::string(c.tipName) + " is OFF");
        }
    }
    // The monitoring tick's call does the same.
    picSeatbelts2_Click(app);
    // After the loop the seatbelt copies are OFF, so the direct call turns them ON, and the check
    // reads the other copy.
    EXPECT_EQ(app.mainWindow.picSeatbelts.tag, "ON");
}

// Switch i drives boxes[i]: 0 keep on top, 1 general sounds, 2 inflight sounds, 3 map.
TEST_F(SignsTest, ASwitchTurnsOverAndItsBoxFollows) {
    Layout(/*compact=*/true, /*monitoring=*/false);
    const char* boxes[] = {"chkKeepOnTop", "chkSounds", "chkInfltSounds", "chkMap"};
    const char* labels[] = {"Keep on top is", "General sounds is", "Inflight sounds is", "Map is"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int before = f(boxes[i]).value;
        f.click(app.mainWindow.picSwitch[i]);
        // A box at 0 turns on. chkSounds starts at 1 from SetUp, so switch 1 goes to OFF and its
        // box to 0.
        const bool on = before == 0;
        EXPECT_EQ(app.mainWindow.picSwitch[i].tag, on ? "ON" : "OFF");
        EXPECT_EQ(app.mainWindow.picSwitch[i].toolTip, std::string(labels[i]) + (on ? " ON" : " OFF"));
        EXPECT_EQ(app.mainWindow.picSwitch[i].picture, f(on ? "picSwitchOn" : "picSwitchOff").picture);
        EXPECT_EQ(f(boxes[i]).value, on ? 1 : 0);
    }
    EXPECT_TRUE(Played().empty());  // the flight-type frame is showing: no clicks
}

// With the options frame hidden the switch click is heard, and the box's own handler then runs
// with sounds already off.
TEST_F(SignsTest, GeneralSoundsOffThroughItsSwitchSilencesThePlayerAndTheNestedClick) {
    Layout(/*compact=*/false, /*monitoring=*/true);
    bg.playing = true;  // an announcement
    f.click(app.mainWindow.picSwitch[kSwitchSounds]);
    EXPECT_EQ(Played(), std::vector<std::string>{"click.wav"});  // the second, nested toggle is silent
    EXPECT_EQ(app.mainWindow.chkSounds.value, 0);
    EXPECT_EQ(app.mainWindow.picSwitch[kSwitchSounds].tag, "OFF");
    // Turning general sounds off also stops the announcement that was playing.
    EXPECT_FALSE(bg.playing);
}

TEST_F(SignsTest, SoundBoxesKeepTheSwitchInStepOnlyWhileTheCompactPanelIsHidden) {
    struct Case {
        const char* box;
        int index;
        bool compact;
        int value;
        const char* wantTag;
        bool stopped;
    } cases[] = {
        {"chkSounds", kSwitchSounds, false, 0, "OFF", true},
        {"chkSounds", kSwitchSounds, false, 1, "ON", false},
        {"chkInfltSounds", kSwitchInfltSounds, false, 0, "OFF", true},
        {"chkInfltSounds", kSwitchInfltSounds, true, 0, "ON", true},  // the picture stays as it was
        {"chkInfltSounds", kSwitchInfltSounds, true, 1, "OFF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.compact ? " compact " : " full ") + std::to_string(c.value));
        Layout(c.compact, false);
        // The box is first set to the opposite value, so that setValue is a change and runs the
        // box's click handler.
        f(c.box).value = 1 - c.value;
        // The picture starts opposite to the value being set: setting 0 starts from an ON picture.
        ShowSwitch(app, c.index, c.value == 0);
        bg.playing = true;
        f.setValue(c.box, c.value);
        EXPECT_EQ(app.mainWindow.picSwitch[c.index].tag, c.wantTag);
        // The player stops whenever a box goes to 0, whether or not the compact panel is showing.
        EXPECT_EQ(!bg.playing, c.stopped);
    }
}

TEST_F(SignsTest, CompactBoxesHandTheirValueToTheMainBoxes) {
    Layout(/*compact=*/false, false);
    // Both compact boxes start at 1, so setting 0 is a change and their handlers run.
    app.mainWindow.chkSounds2.value = app.mainWindow.chkInfltSounds2.value = 1;
    f.setValue(app.mainWindow.chkSounds2, 0);
    EXPECT_EQ(app.mainWindow.chkSounds.value, 0);
    EXPECT_EQ(app.mainWindow.picSwitch[kSwitchSounds].tag, "OFF");  // the main box's handler ran
    f.setValue(app.mainWindow.chkInfltSounds2, 0);
    EXPECT_EQ(app.mainWindow.chkInfltSounds.value, 0);
    EXPECT_EQ(app.mainWindow.picSwitch[kSwitchInfltSounds].tag, "OFF");
}

}  // namespace
}  // namespace fw::cabin
