// Sound playback: which player, which file, which volume, and which switches silence it.
#include "cabin/sound.h"

#include <gtest/gtest.h>

#include "test_platform.h"

namespace fw::cabin {
namespace {

// Both sound boxes start on, all eleven announcement items are "Y", and five sound files exist
// under C:\FLW\.
struct SoundTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    void SetUp() override {
        app.layout.mainWindowLoaded = true;
        app.mainWindow.chkSounds.value = 1;
        app.mainWindow.chkInfltSounds.value = 1;
        app.preferences.inflightSounds.assign(11, "Y");
        for (const char* f :
             {"click.wav", "hum_slow_01.mp3", "beep.wav", "flw_03_preptakeoff.wav", "flw_06_fltlevel.wav"})
            t.p.files.put(std::string("C:\\FLW\\") + f, "RIFF");
    }
};

TEST_F(SoundTest, PlayersVolumesAndTheGeneralSwitch) {
    PlayInterfaceSound(app, "click.wav", 0);
    ASSERT_EQ(t.p.interfaceSounds.played.size(), 1u);
    EXPECT_EQ(t.p.interfaceSounds.played[0].file, "C:\\FLW\\click.wav");
    EXPECT_EQ(t.p.interfaceSounds.played[0].volume, -800);  // 0 means -800
    PlayAmbientSound(app, "beep.wav", -100);
    ASSERT_EQ(t.p.ambientSounds.played.size(), 1u);
    EXPECT_EQ(t.p.ambientSounds.played[0].volume, -100);

    // With the general box off, an interface sound stops the player and queues nothing.
    app.mainWindow.chkSounds.value = 0;
    t.p.interfaceSounds.playing = true;
    PlayInterfaceSound(app, "click.wav", -500);
    EXPECT_FALSE(t.p.interfaceSounds.playing);  // stopped, nothing new
    EXPECT_EQ(t.p.interfaceSounds.played.size(), 1u);
    // The ambient player has its own played list, so this second entry is counted apart from the
    // interface sounds.
    PlayAmbientSound(app, "hum_slow_01.mp3", -300);  // the hum ignores the general switch
    EXPECT_EQ(t.p.ambientSounds.played.size(), 2u);

    app.mainWindow.chkSounds.value = 1;
    t.p.interfaceSounds.playing = true;
    PlayInterfaceSound(app, "missing.wav", -500);
    EXPECT_TRUE(t.p.interfaceSounds.playing);  // a missing file leaves the player alone
}

TEST_F(SoundTest, AnnouncementsPlayOncePerPhaseAndObeyTheirItems) {
    // Announcement 6 is played from flw_06_fltlevel.wav at -500 and recorded as the last one.
    PlayAnnouncement(app, 6);
    ASSERT_EQ(t.p.interfaceSounds.played.size(), 1u);
    EXPECT_EQ(t.p.interfaceSounds.played[0].file, "C:\\FLW\\flw_06_fltlevel.wav");
    EXPECT_EQ(t.p.interfaceSounds.played[0].volume, -500);
    EXPECT_EQ(app.cabin.lastInflightSound, 6);
    PlayAnnouncement(app, 6);  // the same number again stops the player
    EXPECT_EQ(t.p.interfaceSounds.played.size(), 1u);
    EXPECT_FALSE(t.p.interfaceSounds.playing);

    // Items are counted from zero, so item 2 governs announcement 3, whose file does exist.
    app.preferences.inflightSounds[2] = "N";
    PlayAnnouncement(app, 3);
    // A silenced announcement is still recorded, so the number changes even though nothing plays.
    EXPECT_EQ(app.cabin.lastInflightSound, 3);
    EXPECT_EQ(t.p.interfaceSounds.played.size(), 1u);
}

}  // namespace
}  // namespace fw::cabin
