/*
 * Fills the main window's twelve lblfd flight-data lines from the snapshot, ATC state, plan and
 * schedule, each in its own Step. Several lines are put in attention style when their value is
 * off; most of those are the conditions under which CountValidTime counts no time.
 * ShowNoFlightPlan instead puts question marks on the origin, plan and destination lines in
 * attention style and explains in txtPilotInfo that the plan is still being looked for. Both
 * finish by touching the form.
 */
#include "monitor/display.h"

#include "common/text.h"

namespace fw::monitor {

void SetAttention(Control& label, bool attention) {
    label.bold = attention;
    if (attention)
        label.foreColor = colours::Red;
    else
        label.foreColor = label.tag == colours::kGreenLineTag ? colours::Green : colours::White;
}

void ShowFlightData(App& app, const TickData& tick) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    auto line = [&](int index, const std::string& caption) -> Control& {
        Control& l = win.lblfd[index];
        l.text = caption;
        return l;
    };
    auto yn = [](bool b) { return std::string(b ? "Y" : "N"); };

    Step(app, [&] { line(0, "Hdg: " + text::Format(app.snapshot.headingDeg, "000")); });
    Step(app, [&] { line(1, "AltClr: " + text::Format(app.atc.clearedAltitudeFt, "####0")); });
    Step(app, [&] { line(2, "ATC: " + yn(app.atc.underControl)); });
    Step(app, [&] { SetAttention(line(3, "Orig: " + app.snapshot.origin), app.snapshot.origin == "N/A"); });
    Step(app, [&] { SetAttention(line(4, "Slew: " + yn(app.snapshot.slewing)), app.snapshot.slewing); });
    Step(app, [&] { SetAttention(line(5, "Paused: " + yn(app.snapshot.paused)), app.snapshot.paused); });
    Step(app, [&] {
        // On the ground with the allowance used up, speed no longer earns time.
        SetAttention(line(6, "GS: " + text::Format(app.snapshot.groundSpeedKt, "###0")),
                     tick.onGround && app.flightTime.groundSecondsUsed >= app.flightTime.maxGroundSeconds);
    });
    Step(app, [&] { line(7, "Alt: " + text::Format(app.snapshot.altitudeFt, "####0")); });
    Step(app, [&] { SetAttention(line(8, "FP: " + app.plan.routeType), app.plan.routeType == "N/A"); });
    Step(app, [&] { SetAttention(line(9, "Dest: " + app.snapshot.destination), app.snapshot.destination == "N/A"); });
    Step(app, [&] {
        SetAttention(line(10, "SimRate: " + text::Format(app.snapshot.simRate, "##0")), app.snapshot.simRate != 1);
    });
    Step(app, [&] {
        SetAttention(line(11, "Interval: " + text::Format(app.schedule.sendIntervalMin, "###0")),
                     app.schedule.sendIntervalMin == 0);
    });
    f.touch();
}

void ShowNoFlightPlan(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    win.txtPilotInfo.text =
        "Can't determine flight plan (.PLN) being used for flight, but will keep rechecking for it.";
    const std::pair<int, const char*> lines[] = {{3, "Orig: ?"}, {8, "FP: ?"}, {9, "Dest: ?"}};
    for (const auto& [index, caption] : lines) {
        Control& l = win.lblfd[index];
        l.text = caption;
        SetAttention(l, true);
    }
    f.touch();
}

}  // namespace fw::monitor
