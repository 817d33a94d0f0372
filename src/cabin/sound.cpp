/*
 * Plays sounds from the program folder on the two media players. PlayOn serves interface and
 * ambient sounds: it stops the player instead when the general sounds box is off or the main
 * window is not loaded, except for hum files. PlayAnnouncement serves the numbered in-flight
 * announcements: it gates on the in-flight box, skips a repeat of the last number, and takes each
 * file's volume from its table. Both check that the file exists, then start it through
 * PlayAndWait, which blocks while yielding to the event loop.
 */
#include "cabin/sound.h"

#include <array>

#include "common/text.h"

namespace fw::cabin {

namespace {

// An announcement's file and volume. Element soundNumber - 1 holds announcement soundNumber; for
// example, 3 gives "flw_03_preptakeoff.wav" at -600.
struct Announcement {
    const char* file;
    int volume;
};

constexpr std::array<Announcement, 10> kAnnouncements = {{
    {"flw_01_loading.wav", -800},
    {"flw_02_safety.wav", -800},
    {"flw_03_preptakeoff.wav", -600},
    {"flw_04_airborne.wav", -800},
    {"flw_05_climbing.wav", -800},
    {"flw_06_fltlevel.wav", -500},
    {"flw_07_approach.wav", -800},
    {"flw_08_preplanding.wav", -800},
    {"flw_09_taxi2gate.wav", -800},
    {"flw_10_prep4gate.wav", -500},
}};

// Starts a file on a player and waits a little for it: the call returns when a short sound has
// finished, or after about eleven rounds while a longer one plays on.
void PlayAndWait(App& app, platform::MediaPlayer& player, const std::string& path, int volume, int roundMs) {
    // Set-up runs inside Step, so a player fault is passed over and the wait loop below still
    // runs.
    Step(app, [&] {
        player.stop();
        player.setAutoStart(true);
        player.setPlayCount(1);
        player.setVolume(volume);
        player.open(app.svc.files.hostPath(path));
    });
    // Each round sleeps roundMs and yields. Rounds 1 to 10 return as soon as the player is idle,
    // and round 11 always returns, so the wait is at most 11 × roundMs: 550 ms for the 50 ms
    // sounds and 2.2 s for announcements.
    for (int round = 1; round <= 11; ++round) {
        app.svc.loop.sleepMs(roundMs);
        app.yield();
        if (round > 10) return;
        if (!player.isPlaying()) return;
    }
}

void PlayOn(App& app, platform::MediaPlayer& player, const std::string& fileName, int volume) {
    // The cabin hum is switched by its own in-flight item, not by the general sounds switch.
    const bool hum = text::Contains(fileName, "hum_");
    // A sound that is off is not merely skipped: the player is stopped, so whatever it was playing
    // ends too.
    if ((app.mainWindow.chkSounds.value != 1 || !app.layout.mainWindowLoaded) && !hum) {
        Step(app, [&] { player.stop(); });
        return;
    }
    const std::string path = app.cfg.programFolder + "\\" + fileName;
    if (!app.svc.files.exists(path)) return;
    // A volume of 0 is played at -800.
    PlayAndWait(app, player, path, volume == 0 ? -800 : volume, 50);
}

}  // namespace

void PlayInterfaceSound(App& app, const std::string& fileName, int volume) {
    PlayOn(app, app.svc.interfaceSounds, fileName, volume);
}

void PlayAmbientSound(App& app, const std::string& fileName, int volume) {
    PlayOn(app, app.svc.ambientSounds, fileName, volume);
}

void PlayAnnouncement(App& app, int soundNumber) {
    auto& player = app.svc.interfaceSounds;
    // Asking again for the number just played stops the player rather than replaying it.
    if (app.mainWindow.chkInfltSounds.value != 1 || soundNumber == app.cabin.lastInflightSound) {
        Step(app, [&] { player.stop(); });
        return;
    }
    // The number is recorded before the preference and range checks, so a number switched off with
    // "N" also counts as played.
    app.cabin.lastInflightSound = static_cast<std::int16_t>(soundNumber);
    const auto& items = app.preferences.inflightSounds;
    // For soundNumber 0 or less, item wraps to a huge value. It fails the size test and is then
    // rejected by the range check, before any indexing.
    const auto item = static_cast<std::size_t>(soundNumber - 1);
    if (item < items.size() && items[item] == "N") return;
    if (soundNumber < 1 || soundNumber > static_cast<int>(kAnnouncements.size())) return;
    const Announcement& a = kAnnouncements[item];
    const std::string path = app.cfg.programFolder + "\\" + a.file;
    if (!app.svc.files.exists(path)) return;
    PlayAndWait(app, player, path, a.volume, 200);
}

}  // namespace fw::cabin
