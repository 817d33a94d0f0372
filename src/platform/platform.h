#pragma once
// Every service the logic needs from outside, gathered for wiring. The logic holds references;
// the front end (Qt) or the tests (doubles) own the objects.
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/media.h"
#include "platform/registry.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/shell.h"

namespace fw::platform {

struct Services {
    HttpClient& webPages;          // the server's pages: verify, bids, weather, map, movies
    HttpClient& downloads;         // the files a flight needs, fetched once
    MediaPlayer& interfaceSounds;  // MPSoundBG: interface sounds, announcements, start-up sounds
    MediaPlayer& ambientSounds;    // MPSoundBG2: the background sounds the monitoring tick chooses
    BrowserView& mapBrowser;
    SettingsStore& settings;
    Registry& registry;
    Files& files;
    Dialogs& dialogs;
    Clock& clock;
    EventLoop& loop;
    Random& random;
    Timer& tickTimer;      // the monitoring tick, enabled while monitoring
    Timer& intervalTimer;  // refreshes the send interval from the server, once a minute
    Instance& instance;
    Process& process;
    Shell& shell;
    WindowManager& windows;
    // Reports have a client of their own, so that a pilot's click (Verify, Start), which cancels
    // the pages' client before its fetch, never cancels a report in flight. Without one, the pages'.
    HttpClient& reports = webPages;
};

}  // namespace fw::platform
