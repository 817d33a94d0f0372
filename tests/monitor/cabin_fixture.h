/*
 * Shared setup for cabin tests: the sound file names, helpers that install those files and read
 * back what a fake player played, and the CabinTest fixture. CabinTest's SetUp sets a 12-second
 * tick, turns sounds and in-flight sounds on, sets automatic seatbelts and a 2400-second ground
 * limit, hides the movie controls and installs every listed file. Tests then move the fake clock
 * with Pass and read results through Background and Announcements, both of which filter through
 * PlayedNames.
 */
#pragma once
// The cabin's side of the tick on test doubles: sounds and in-flight sounds on, every sound file in
// the program folder, the seatbelt sign automatic, a 12-second tick. The hooks are called directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/tick_data.h"
#include "test_platform.h"

namespace fw::test {

// InstallCabinSounds creates exactly these names, so a sound not in this list is absent from the
// program folder in every test that uses it.
inline const std::vector<std::string> kCabinSoundFiles = {"flw_01_loading.wav",
                                                          "flw_02_safety.wav",
                                                          "flw_03_preptakeoff.wav",
                                                          "flw_04_airborne.wav",
                                                          "flw_05_climbing.wav",
                                                          "flw_06_fltlevel.wav",
                                                          "flw_07_approach.wav",
                                                          "flw_08_preplanding.wav",
                                                          "flw_09_taxi2gate.wav",
                                                          "flw_10_prep4gate.wav",
                                                          "applause.wav",
                                                          "movie_opening.mp3",
                                                          "hum_stopped_01.mp3",
                                                          "hum_stopped_02.mp3",
                                                          "hum_stopped_03a.mp3",
                                                          "hum_stopped_03b.mp3",
                                                          "hum_slow_01.mp3",
                                                          "hum_slow_02.mp3",
                                                          "hum_fast_01.wav",
                                                          "hum_hurt_01.mp3",
                                                          "hum_at_fl_conair.wav",
                                                          "atdisc.wav",
                                                          "hum_at_fl370_pilotguns.wav",
                                                          "click.wav"};

// Puts every cabin sound into the program folder.
inline void InstallCabinSounds(TestApp& t) {
    // Each path joins the program folder and the name with a backslash, and every file gets the
    // same four-byte content "RIFF".
    for (const auto& name : kCabinSoundFiles) t.p.files.put(t.app.cfg.programFolder + "\\" + name, "RIFF");
}

// Names of the files a fake player played, in order, without the folder.
inline std::vector<std::string> PlayedNames(const FakePlayer& player, const std::string& containing = "") {
    std::vector<std::string> out;
    for (const auto& p : player.played) {
        // The folder is cut off at the last backslash; a path without one is kept whole, so
        // "C:\x\flw_01_loading.wav" gives "flw_01_loading.wav".
        const auto slash = p.file.find_last_of('\\');
        std::string name = slash == std::string::npos ? p.file : p.file.substr(slash + 1);
        // An empty `containing` matches every name, because find("") returns 0.
        if (name.find(containing) != std::string::npos) out.push_back(name);
    }
    return out;
}

struct CabinTest : ::testing::Test {
    TestApp t;
    App& app = t.app;
    monitor::TickData tick;

    void SetUp() override {
        // 12000 ms per tick, the 12 seconds that the tests' arithmetic assumes.
        t.p.tickTimer.setInterval(12000);
        app.layout.mainWindowLoaded = true;
        app.ctl("chkSounds").value = 1;
        app.ctl("chkInfltSounds").value = 1;
        // Eleven "Y" entries switch on every in-flight sound preference slot.
        app.preferences.inflightSounds.assign(11, "Y");
        app.preferences.seatbeltMode = "Auto";
        // 2400 seconds is the 40-minute ground allowance shown in the display messages.
        app.flightTime.maxGroundSeconds = 2400;
        app.plan.routeType = "IFR";
        // No movie is showing when the window opens.
        app.ctl("picMovie").visible = false;
        app.ctl("lblMovieTrailer").visible = false;
        InstallCabinSounds(t);
    }

    // Pass only moves the fake clock; it runs no tick.
    void Pass(int seconds) { t.p.time.ms += seconds * 1000LL; }
    std::vector<std::string> Background() const { return PlayedNames(t.p.ambientSounds); }
    // Only names containing "flw_" are kept, so other interface sounds are ignored.
    std::vector<std::string> Announcements() const { return PlayedNames(t.p.interfaceSounds, "flw_"); }
};

}  // namespace fw::test
