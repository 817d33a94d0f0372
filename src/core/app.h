#pragma once
// The running program: its state in records (each header of core names its owner), the working
// texts and windows, the build's configuration and the platform services. Every operation of
// the logic takes it by reference.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "common/controls.h"
#include "common/version.h"
#include "core/bids.h"
#include "core/cabin.h"
#include "core/flight_plan.h"
#include "core/flight_snapshot.h"
#include "core/flight_time.h"
#include "core/identity.h"
#include "core/install.h"
#include "core/movie.h"
#include "core/pilot.h"
#include "core/preferences.h"
#include "core/send_schedule.h"
#include "core/state.h"
#include "core/weather.h"
#include "core/window_controls.h"
#include "core/window_layout.h"
#include "platform/platform.h"

namespace fw {

// Configuration of the build, overridable by a configuration file and environment variables.
struct Config {
    std::string serverBase = "http://127.0.0.1:8610";          // the organisation's server
    std::string mapBase = "http://127.0.0.1:8610/public/map";  // web map service
    std::string boxOfficeBase = "http://127.0.0.1:8610/public/boxoffice";
    std::string weatherBase = "http://127.0.0.1:8610/public/weather";
    std::string timeDistanceBase = "http://127.0.0.1:8610/public/timedistance";
    std::string downloadSiteHint = "http://127.0.0.1:8610/files";  // named in the AutoSave messages
    std::string appTitle = "FLW";
    std::string exeName = "Flightwire";  // the settings store's application name
    int versionMajor = FW_VERSION_MAJOR;
    int versionMinor = FW_VERSION_MINOR;
    std::string programFolder;  // the folder of sounds and AutoSave copies (no trailing separator)
    // The per-user folder of the settings store, private to the pilot: a report not yet accepted by
    // the server waits there (it carries the password), so that a crash or a close loses none.
    std::string dataFolder;
    // User names (upper case) that unlock the administrator's view of the last report address.
    std::vector<std::string> adminUserNames = {"SVADMIN", "FLWADMIN"};
};

// One point of the magnetic variation grid.
struct HdgPoint {
    std::string latitudeKey;
    std::string longitudeKey;
    double variationDeg = 0;
};

// "2.00": the major version, ".", the revision as two digits.
std::string VersionText(const Config& cfg);

// Observers of the running program (the flight recorder, the replay tool); unset ones cost nothing.
struct Observers {
    std::function<void()> tickStarted;                            // a monitoring tick passed its re-entry guard
    std::function<void()> tickEnded;                              // that tick ended, whatever way
    std::function<void(const std::string& address)> reportBuilt;  // a tick's plain report address
};

class App {
public:
    App(platform::Services& services, Config config);

    platform::Services& svc;
    Config cfg;
    // The program's state, one record per subject; the owner named in each header writes it.
    Pilot pilot;
    FlightSnapshot snapshot;
    Atc atc;
    FlightPlan plan;
    SendSchedule schedule;
    FlightTime flightTime;
    Identity identity;
    Cabin cabin;
    Movie movie;
    Bids bids;
    WindowLayout layout;
    Install install;
    Weather weather;
    Preferences preferences;
    WorkingTexts wt;
    std::vector<HdgPoint> hdgTable;  // program-wide variation grid

    Form frmFlightwire{"frmFlightwire"};
    Form frmSplash{"frmSplash"};
    Form frmAbout{"frmAbout"};
    Form frmMap{"frmMap"};
    Form frmSettings{"frmSettings"};
    // Each window's controls as members (core/window_controls.h), built with the program.
    MainWindow mainWindow{frmFlightwire, cfg.serverBase};
    SplashWindow splashWindow{frmSplash};
    AboutWindow aboutWindow{frmAbout};
    MapWindow mapWindow{frmMap};
    SettingsWindow settingsWindow{frmSettings};

    // Set once a close of the main window or an immediate end has been asked for; the sequence
    // that asked stops at its next step.
    bool closing = false;
    // The error text of the last step that failed and was passed over (Step below).
    std::string lastStepError;

    Observers observe;

    // "2.00": the major version, ".", the revision as two digits.
    std::string versionText() const;
    // "FLW  v2.00": the main window's caption.
    std::string mainCaption() const;

    // The main window's controls by name, for the outside edge (tests, the replay tool's output);
    // the logic reaches them through mainWindow.
    Control& ctl(const std::string& name, int index = -1) { return frmFlightwire(name, index); }
    bool checked(const std::string& name, int index = -1) { return frmFlightwire(name, index).value == 1; }

    // Lets pending window events run (the original's DoEvents).
    void yield() { svc.loop.yield(); }
    // Closes the main window: the shut-down sequence runs (through the front end) and the program ends.
    void closeMainWindow();
    // Ends the program at once, nothing saved.
    void endNow();
};

// Runs one step of a procedure whose errors are ignored step by step: a step that fails is
// skipped, its error text kept as the last error, and the caller goes on with the next step.
template <class F>
bool Step(App& app, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        app.lastStepError = e.what();
        return false;
    }
}

}  // namespace fw
