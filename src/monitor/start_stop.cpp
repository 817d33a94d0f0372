/*
 * Start and Stop handlers of the main window. Start switches the buttons to running, verifies the
 * pilot, checks the flight type and bid, resets the per-flight counters, restores the last route
 * and ground seconds from the settings store, and sends any pending report. Only then does it
 * enable the tick timer and run a tick at once. A failed check returns the window to idle through
 * cmdStop_Click, except a failed verification, which only resets the buttons.
 */
#include "monitor/start_stop.h"

#include "account/verify.h"
#include "cabin/sound.h"
#include "common/text.h"
#include "core/stored_keys.h"
#include "monitor/sending.h"
#include "monitor/tick.h"

namespace fw::monitor {

namespace {

// Start and Stop are always enabled oppositely, in both the full and compact layouts.
void SetRunning(App& app, bool running) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    win.cmdStart.enabled = !running;
    win.cmdStart2.enabled = !running;
    win.cmdStop.enabled = running;
    win.cmdStop2.enabled = running;
    f.touch();
}

}  // namespace

void cmdStart_Click(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    SetRunning(app, true);
    win.txtPilotInfo.text = "Starting...";

    // The flag is raised only for the duration of the verification call.
    app.pilot.startingMonitoring = true;
    Step(app, [&] { account::cmdVerifyPilot_Click(app); });
    app.pilot.startingMonitoring = false;
    // A failed verification only resets the buttons: there is no click sound, no Stop notice and
    // no options frame change.
    if (!app.pilot.verified) {
        SetRunning(app, false);
        return;
    }

    // The first two flight-type options need a chosen open bid.
    if (win.optFltType[0].value == 1 || win.optFltType[1].value == 1) {
        Control& bids = win.cmbOpenBids;
        if (bids.items.empty()) {
            app.svc.dialogs.message(
                "You selected you are flying a BID/TREK flight, but this program was " + text::kCRLF +
                "unable to find any open bids for you.  If you feel this is in error, " + text::kCRLF +
                "please check your settings and try starting the program again." + text::kCRLF +
                "If you are still unable to determine the cause of this error, please" + text::kCRLF +
                "post a message in the Skyvale forums with as much detail as possible," + text::kCRLF +
                "so this program can be fixed.");
            win.optFltType[0].hasFocus = true;
            cmdStop_Click(app);
            return;
        }
        // A listIndex below 0 means no bid is selected in the dropdown.
        if (bids.listIndex < 0) {
            app.svc.dialogs.message("Since you selected you are flying a BID/TREK flight, please" + text::kCRLF +
                                    "select one of your open bids from the dropdown list" + text::kCRLF +
                                    "of open bids assigned to you based on the username and password entered.");
            bids.hasFocus = true;
            cmdStop_Click(app);
            return;
        }
    }

    bool typeChosen = false;
    // Window events are served on each option checked.
    for (int i : win.optFltType.indices()) {
        app.yield();
        if (win.optFltType[i].value == 1) {
            typeChosen = true;
            break;
        }
    }
    if (!typeChosen) {
        app.svc.dialogs.message("Please select a type of flight from the options listed (such as Bid, Schedule, etc.)");
        cmdStop_Click(app);
        return;
    }

    cabin::PlayInterfaceSound(app, "click.wav", -500);
    SetRunning(app, true);

    app.schedule.ticksSinceReport = 0;
    app.snapshot.noNewData = false;
    win.frameOptions.visible = false;
    app.identity.estimatedFlightHours = 0;
    app.movie.reportsUntilMovie = 999;
    app.movie.startedAt.clear();
    app.movie.over = false;

    auto& store = app.svc.settings;
    const std::string& name = app.cfg.exeName;
    Step(app, [&] {
        app.flightTime.lastDeparture =
            store.get(name, settings::keys::kLastDeparture.section, settings::keys::kLastDeparture.key);
    });
    Step(app, [&] {
        app.flightTime.lastDestination =
            store.get(name, settings::keys::kLastDestination.section, settings::keys::kLastDestination.key);
    });
    Step(app, [&] {
        app.flightTime.groundSecondsUsed = text::CInt(
            store.get(name, settings::keys::kGroundSecondsUsed.section, settings::keys::kGroundSecondsUsed.key));
    });

    // A report that a crash or a close left unaccepted goes first, once.
    Step(app, [&] { SendPendingReport(app); });
    // Sending the pending report serves window events during its waits. A disabled Stop button
    // therefore means Stop already ran.
    if (app.closing || !win.cmdStop.enabled) return;  // closed, or stopped, while it was being sent

    app.svc.tickTimer.setEnabled(true);
    // The counter starts at the full interval rather than at 0.
    app.schedule.ticksSinceReport = app.schedule.sendIntervalMin;
    f.touch();
    // The first tick runs now instead of after a full timer interval.
    RunMonitoringTick(app);
}

void cmdStop_Click(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    // The timer goes off before the yield below, so no tick starts while Stop is under way.
    app.svc.tickTimer.setEnabled(false);
    cabin::PlayInterfaceSound(app, "click.wav", -500);
    win.picDataComm.backColor = colours::Yellow;
    win.txtPilotInfo.text = "Program is stopped.";
    f.touch();
    app.yield();
    // The "Stop" notice uses the last status before it is cleared, and the clear makes the next
    // Start's first condition count as the first one.
    ShowConditionNotice(app, "Stop");
    app.schedule.ticksSinceReport = 0;
    SetRunning(app, false);
    app.schedule.lastStatus.clear();
    win.frameOptions.visible = true;
    f.touch();
}

void WireStartStop(App& app) {
    Form& f = app.frmFlightwire;
    // Both the full and compact layouts' buttons share one handler each.
    f.on(app.mainWindow.cmdStart, "Click", [&app](int) { cmdStart_Click(app); });
    f.on(app.mainWindow.cmdStart2, "Click", [&app](int) { cmdStart_Click(app); });
    f.on(app.mainWindow.cmdStop, "Click", [&app](int) { cmdStop_Click(app); });
    f.on(app.mainWindow.cmdStop2, "Click", [&app](int) { cmdStop_Click(app); });
}

}  // namespace fw::monitor
