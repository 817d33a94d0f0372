/*
 * Runs the main window's start-up and shut-down sequences and plays the start-up sound. Form_Load
 * wires every handler first, because loading the splash fires its Load handler. It then walks the
 * splash statuses through the single-instance check, settings, simulator and save-module
 * installation, layout, timers, send interval, pilot validation and the flight-type restore. Each
 * step runs in its own Step, and the sequence stops as soon as app.closing is set. The last step
 * sets layout.mainWindowLoaded, and Form_Unload writes settings only when that flag is set, so an
 * interrupted start never overwrites the stored settings.
 */
#include "startup/startup.h"

#include <cmath>
#include <utility>

#include "account/account.h"
#include "account/downloads.h"
#include "account/flight_type.h"
#include "account/send_interval.h"
#include "cabin/signs.h"
#include "common/text.h"
#include "info/info.h"
#include "monitor/start_stop.h"
#include "monitor/tick.h"
#include "settings/settings.h"
#include "settings/settings_window.h"
#include "simdata/heading.h"
#include "startup/install.h"
#include "window_logic/chrome.h"
#include "window_logic/layout.h"

namespace fw::startup {

namespace {

using text::kCRLF;

// Status texts of the splash window, in the order start-up shows them.
constexpr const char* kLoading = "Loading please wait...";
constexpr const char* kRetrievingSettings = "Loading (retrieving settings) please wait...";
constexpr const char* kCheckingFiles = "Loading (checking req. files) please wait...";
constexpr const char* kApplyingSettings = "Loading (applying settings) please wait...";
constexpr const char* kGettingSendInterval = "Loading (getting send interval) please wait...";
constexpr const char* kValidatingUser = "Loading (validating user info) please wait...";

// The design size of the main window's interior, pixels.
constexpr int kFormWidth = 370;
constexpr int kFormHeight = 289;

// The monitoring tick fires every 12 s and is left disabled by SetTimers; the interval timer fires
// every 60 s.
constexpr int kTickMs = 12000;
constexpr int kSendIntervalRefreshMs = 60000;

// Volumes of the start-up sounds that are louder or quieter than the rest; the first name the
// chosen path contains decides.
constexpr std::pair<const char*, int> kStartupVolumes[] = {
    {"startup_01.mp3", -1900}, {"fejh.aif", -1300}, {"air_traffic.aif", -300}, {"flyaway.wav", -1500}};
// The volume for any start-up sound whose path matches no table name, and for the program's own
// file.
constexpr int kStartupVolume = -1200;

// yield lets the splash repaint before the next step, which may be long, begins.
void Status(App& app, const char* status) {
    app.splashWindow.lblWarning.text = status;
    app.frmSplash.touch();
    app.yield();  // repaint
}

// Fires the Load event only on the first load; a form that is already loaded is just shown again.
void LoadForm(Form& f) {
    const bool wasLoaded = f.loaded;
    f.loaded = true;
    if (!wasLoaded) f.fire("Form", "Load");
    f.visible = true;
    f.touch();
}

// A form that was never loaded is left as it is and gets no Unload event.
void UnloadForm(Form& f) {
    if (!f.loaded) return;
    f.fire("Form", "Unload");
    f.visible = false;
    f.loaded = false;
    f.touch();
}

// Another instance: brought to the front, and this one ends without touching the settings.
void SingleInstance(App& app) {
    if (!app.svc.instance.anotherRunning()) return;
    // The other instance's caption is taken before this window's caption is changed, since both
    // windows bear the same caption until then.
    const std::string other = app.mainCaption();
    app.frmFlightwire.caption = "#$#";  // never mistaken for the other instance's window
    app.svc.instance.activateOther(other);
    app.svc.dialogs.message("Flightwire program is already running");
    // Ends before any settings are loaded, while the flag that Form_Unload checks is still false.
    app.endNow();
}

void SetCaptions(App& app) {
    app.frmFlightwire.caption = app.mainCaption();
    // The other windows' captions derive from the main one, for example the main caption followed
    // by " - About".
    app.frmAbout.caption = app.frmFlightwire.caption + " - About";
    app.frmMap.caption = app.frmFlightwire.caption + " - Map Plus";
    app.frmSettings.caption = app.frmFlightwire.caption + " - Settings";
}

void ApplyLayout(App& app) {
    MainWindow& win = app.mainWindow;
    // Records the frames' design positions so that ToFull can put them back after the compact
    // layout has moved or hidden them.
    app.layout.pilotInfoLeftTwips = static_cast<std::int16_t>(win.framePilotInfo.left);
    app.layout.startStopLeftTwips = static_cast<std::int16_t>(win.frameStartStop.left);
    app.layout.currentDataLeftTwips = static_cast<std::int16_t>(win.frameCurrData.left);
    app.layout.widthTwips = kFormWidth;
    app.layout.heightTwips = kFormHeight;
    // Sizes the main window's interior to 370 × 289 pixels while keeping its border.
    window_logic::Size(app, app.layout.widthTwips, app.layout.heightTwips);
}

void SetTimers(App& app) {
    // The tick timer stays off here; only the interval timer runs from start-up.
    app.svc.tickTimer.setEnabled(false);
    app.svc.tickTimer.setInterval(kTickMs);
    app.svc.intervalTimer.setInterval(kSendIntervalRefreshMs);
    app.svc.intervalTimer.setEnabled(true);
}

// Start-up's own wording for an unknown interval.
std::string SendIntervalTip(int minutes) {
    // For example, 0 gives the unavailable text, 1 gives "once a min." and 5 gives "every 5
    // mins.".
    if (minutes <= 0) return "updated is currently unavailable";
    if (minutes == 1) return "data sent once a min.";
    return "data sent every " + text::Str(minutes) + " mins.";
}

void ValidateUser(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    // User name, password and pilot number must all be set; if any one is missing, the pilot gets
    // the welcome text instead.
    if (!app.pilot.userName.empty() && !app.pilot.password.empty() && app.pilot.pilotNumber != 0) {
        win.txtSelOpenBid.text = "Retrieving list of your open bids...";
        f.touch();
        // Returns right after the fetch, so the focus and password-character changes below apply
        // only to a pilot with incomplete details.
        account::FetchOpenBids(app);
        return;
    }
    app.svc.dialogs.message("Welcome!" + kCRLF + "In order to use this program you will need to enter your " + kCRLF +
                            "Skyvale login username and password. Then click the [Verify] button.");
    win.txtPSWRD.passwordChar = '\0';  // its hint "enter password" stays readable
    // Clears every control's focus so that the user-name box is the only one holding it.
    for (const auto& c : f.controls()) c->hasFocus = false;
    win.txtUSERNAME.hasFocus = true;  // where the pilot starts typing once the window shows
    f.touch();
}

void ShowMainWindow(App& app) {
    // Unloading the splash fires its Unload handler, which waits kSplashCloseMs (3 s) before the
    // main window appears.
    UnloadForm(app.frmSplash);
    app.frmFlightwire.visible = true;
    app.frmFlightwire.touch();
}

void ApplyStoredFlightType(App& app) {
    MainWindow& win = app.mainWindow;
    // The first option with a nonzero value is clicked as the pilot would click it; if none is
    // set, the flight type stays as loaded.
    for (int i : win.optFltType.indices()) {
        // yield lets window events run between options, and a close requested meanwhile stops the
        // loop.
        app.yield();
        if (app.closing) return;
        if (win.optFltType[i].value != 0) {
            account::optFltType_Click(app, i);
            return;
        }
    }
}

}  // namespace

void PlayStartupSound(App& app) {
    if (!app.mainWindow.chkSounds.checked()) return;
    const auto& candidates = app.wt.lstStartups;
    int volume = kStartupVolume;
    std::string path;
    // With two or more candidates a random one plays. With one or none, the program's own file
    // plays at the default volume, because the table is consulted only for a random pick.
    if (candidates.size() > 1) {
        // Every entry equally likely.
        const double r = app.svc.random.next();
        // Example: 4 candidates and r = 0.6 give floor(2.4) = 2; the clamp below keeps r = 1
        // within range.
        auto pick = static_cast<std::size_t>(std::floor(static_cast<double>(candidates.size()) * r));
        if (pick >= candidates.size()) pick = candidates.size() - 1;
        path = candidates[pick];
        // The first table name found anywhere in the path sets the volume, so table order decides
        // when a path holds two names.
        for (const auto& [name, v] : kStartupVolumes) {
            if (text::Contains(path, name)) {
                volume = v;
                break;
            }
        }
    } else {
        path = app.cfg.programFolder + "\\fejh.aif";
    }
    // A missing file plays nothing and reports nothing.
    if (!app.svc.files.exists(path)) return;
    platform::MediaPlayer& player = app.svc.interfaceSounds;
    // Stops any sound still playing; auto-start and a play count of 1 are set before open, so the
    // new file plays once as soon as it opens.
    player.stop();
    player.setAutoStart(true);
    player.setPlayCount(1);
    player.setVolume(volume);
    player.open(app.svc.files.hostPath(path));
}

void WireHandlers(App& app) {
    // Each area registers its own handlers, and all of them are wired before any form event is
    // fired.
    monitor::WireTimers(app);
    settings::WireSettings(app);
    account::WireAccount(app);
    monitor::WireStartStop(app);
    cabin::WireCabin(app);
    info::WireInfo(app);
    window_logic::WireWindows(app);
    // Exit goes through closeMainWindow, the same call LocateFS2002 makes when the simulator is
    // missing.
    app.frmFlightwire.on(app.mainWindow.mnuExit, "Click", [&app](int) { app.closeMainWindow(); });
}

void Form_Load(App& app) {
    // Each step runs with its errors ignored; the sequence stops once a close or an end was asked for.
    auto step = [&app](auto&& f) {
        Step(app, f);
        return !app.closing;
    };
    MainWindow& win = app.mainWindow;
    Form& main = win.form;

    // Wiring comes first: LoadForm below fires the splash's Load event, which reaches
    // SplashForm_Load only once it is wired.
    if (!step([&] { WireHandlers(app); })) return;

    // Seeded before the start-up sound draws its random pick.
    if (!step([&] { app.svc.random.seedFromClock(); })) return;
    if (!step([&] {
            LoadForm(app.frmSplash);
            Status(app, kLoading);
        }))
        return;
    // Runs before settings are loaded, so a second copy ends without reading or writing them.
    if (!step([&] { SingleInstance(app); })) return;
    if (!step([&] { SetCaptions(app); })) return;

    if (!step([&] { Status(app, kRetrievingSettings); })) return;
    if (!step([&] { settings::LoadWindowSettings(app); })) return;

    if (!step([&] { Status(app, kCheckingFiles); })) return;
    // Installation builds every path from this folder, so it must be found first; a missing folder
    // stops the sequence only through app.closing.
    if (!step([&] { LocateFS2002(app); })) return;
    if (!step([&] { account::DownloadRequiredFiles(app); })) return;
    if (!step([&] { InstallAutoSave(app); })) return;
    if (!step([&] { PlayStartupSound(app); })) return;

    if (!step([&] { Status(app, kApplyingSettings); })) return;
    if (!step([&] { ApplyLayout(app); })) return;
    if (!step([&] { SetTimers(app); })) return;

    if (!step([&] { Status(app, kGettingSendInterval); })) return;
    if (!step([&] { account::FetchSendInterval(app); })) return;
    // Reads the interval as the fetch left it; a value of zero or below shows the unavailable
    // text.
    if (!step([&] { win.txtPilotInfo.toolTip = SendIntervalTip(app.schedule.sendIntervalMin); })) return;

    if (!step([&] { Status(app, kValidatingUser); })) return;
    if (!step([&] { ValidateUser(app); })) return;

    if (!step([&] { simdata::LoadMagneticVariationGrid(app); })) return;

    if (!step([&] { Status(app, kLoading); })) return;
    // The main window shows only now, after the splash's closing wait.
    if (!step([&] { ShowMainWindow(app); })) return;
    if (!step([&] { ApplyStoredFlightType(app); })) return;
    // The last step marks start-up as complete, after the flight-type click above; only from here
    // on does Form_Unload save settings and unload the map window in the normal way.
    step([&] {
        win.frameCurrData.text = app.bids.flightTypeCaption;
        app.layout.mainWindowLoaded = true;
        main.touch();
    });
}

void Form_Unload(App& app) {
    Form& main = app.frmFlightwire;
    // A copy that did not finish starting (a second copy, a missing simulator, a close or a signal
    // during start-up) holds design values where the pilot's settings were never loaded: it writes
    // nothing to the store, not even the map window's keys.
    const bool started = app.layout.mainWindowLoaded;
    // The window is restored to normal and shown first, so that the save which follows sees it in
    // its normal state.
    Step(app, [&] {
        main.windowState = WindowState::Normal;
        main.visible = true;
        main.touch();
    });
    if (started) Step(app, [&] { settings::SaveWindowSettings(app); });
    // Pending page and report requests are cancelled before the window goes.
    Step(app, [&] {
        app.svc.webPages.cancel();
        app.svc.reports.cancel();
    });
    Step(app, [&] {
        app.svc.interfaceSounds.stop();
        app.svc.interfaceSounds.close();
    });
    Step(app, [&] {
        // A map window that is already closed is skipped. For an unfinished start it is only
        // marked hidden and unloaded, and no Unload event fires.
        if (app.layout.mapClosed) return;
        if (started) {
            UnloadForm(app.frmMap);
        } else {
            app.frmMap.visible = false;
            app.frmMap.loaded = false;
        }
    });
    Step(app, [&] { settings::UnloadSettingsWindow(app); });
    Step(app, [&] {
        main.visible = false;
        main.loaded = false;
        main.touch();
        // endNow comes last, after every resource above has been released.
        app.endNow();
    });
}

}  // namespace fw::startup
