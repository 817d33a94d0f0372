#include "monitor/tick.h"

#include <utility>

#include "account/send_interval.h"
#include "monitor/accounting.h"
#include "monitor/display.h"
#include "monitor/flightplan.h"
#include "monitor/ground_time.h"
#include "monitor/inflight.h"
#include "monitor/phase.h"
#include "monitor/report.h"
#include "monitor/snapshot.h"
#include "simdata/loading.h"
#include "window_logic/layout.h"

namespace fw::monitor {

namespace {

constexpr const char* kPausedMessage = "FS2002 doesn't appear to be running or you are PAUSED.";

// Whatever way the tick ends, it is no longer running.
struct TickScope {
    App& app;
    explicit TickScope(App& a) : app(a) {
        app.schedule.tickRunning = true;
        if (app.observe.tickStarted) app.observe.tickStarted();
    }
    ~TickScope() {
        app.schedule.inTick = false;
        app.schedule.tickRunning = false;
        if (app.observe.tickEnded) app.observe.tickEnded();
    }
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;
};

// The flight type of the selected option; bid and TREK flights carry the chosen bid.
std::string FlightType(App& app) {
    MainWindow& win = app.mainWindow;
    for (int i : win.optFltType.indices()) {
        app.yield();
        const Control& o = win.optFltType[i];
        if (o.value != 1) continue;
        if (o.tag == "BID") return "BID " + win.cmbOpenBids.text;
        if (o.tag == "TREK") return "TREK " + win.cmbOpenBids.text;
        return o.tag;
    }
    return {};
}

}  // namespace

void RunMonitoringTick(App& app) {
    // A tick that falls due while another runs (during its waits and yields) is skipped; so is one
    // that Start runs while a report is still being sent.
    if (app.schedule.tickRunning || app.schedule.reportOutstanding) return;
    TickScope scope(app);
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    // A tick that ends before the valid-time step is not a valid tick: the ground count starts
    // afresh on the next one.
    const DateTime lastGround = std::exchange(app.flightTime.lastGroundAt, DateTime{});

    // 1-2. Without an interval, ask for it at once, before the tick holds the refresh back.
    Step(app, [&] {
        if (app.schedule.sendIntervalMin != 0) return;
        app.schedule.intervalCheckTicks = 99;
        account::RefreshSendInterval(app);
    });
    if (app.closing) return;
    app.schedule.inTick = true;

    // 3.
    Step(app, [&] {
        if (app.mainWindow.chkKeepOnTop.checked()) window_logic::AlwaysOnTop(app);
    });

    // 4-5. The plan, then the flight file again as the working text.
    bool havePlan = false;
    Step(app, [&] { havePlan = PickUpFlightPlan(app); });
    if (!havePlan) {
        Step(app, [&] { ShowNoFlightPlan(app); });
        return;
    }
    Step(app, [&] { simdata::LoadFlightFile(app, simdata::FlightFileRead::AgainInTheTick); });

    // 6-8.
    ResetSnapshot(app);
    TickData tick;
    Step(app, [&] { app.snapshot.flightType = FlightType(app); });
    if (app.snapshot.flightType.empty()) return;
    win.frameCurrData.text = app.snapshot.flightType;
    f.touch();

    // 9. Snapshot, plan progress, ATC, clock; the on-ground flag with them.
    ReadSnapshot(app, tick);
    // 10-13.
    Step(app, [&] {
        if (app.identity.estimatedFlightHours == 0) EstimateStep(app);
    });
    Step(app, [&] { MovieStep(app, tick); });
    Step(app, [&] { tick.specialPrograms = SpecialProgramsList(app); });
    Step(app, [&] { NewFlightStep(app); });
    // 14. The flag as this tick's flight file has it (the estimate may have loaded a web page since).
    tick.onGround = tick.onGroundInFile;

    // 15.
    if (app.mainWindow.chkInfltSounds.checked()) {
        Step(app, [&] { PhaseStep(app, tick); });
        Step(app, [&] { SoundStep(app, tick); });
    } else {
        Control& num = win.lblInfltSoundNum;
        num.text.clear();
        num.toolTip.clear();
        f.touch();
    }

    // 16-18.
    Step(app, [&] { ShowFlightData(app, tick); });
    app.flightTime.lastGroundAt = lastGround;
    Step(app, [&] { ValidTimeStep(app, tick); });
    Step(app, [&] { GroundDisplayStep(app, tick); });
    if (app.snapshot.paused) {
        win.txtPilotInfo.text = kPausedMessage;
        f.touch();
        return;
    }

    // 19-20.
    bool due = false;
    Step(app, [&] { due = ReportDue(app.schedule, app.flightTime, app.svc.tickTimer.interval()); });
    if (!due) return;
    ReportStep(app, tick);
}

void WireTimers(App& app) {
    app.svc.tickTimer.setHandler([&app] { RunMonitoringTick(app); });
    app.svc.intervalTimer.setHandler([&app] { account::RefreshSendInterval(app); });
}

}  // namespace fw::monitor
