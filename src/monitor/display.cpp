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
    const auto& st = app.st;
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    auto line = [&](int index, const std::string& caption) -> Control& {
        Control& l = win.lblfd[index];
        l.text = caption;
        return l;
    };
    auto yn = [](bool b) { return std::string(b ? "Y" : "N"); };

    Step(app, [&] { line(0, "Hdg: " + text::Format(st.intHdg, "000")); });
    Step(app, [&] { line(1, "AltClr: " + text::Format(st.lngAltClr, "####0")); });
    Step(app, [&] { line(2, "ATC: " + yn(st.blnATC)); });
    Step(app, [&] { SetAttention(line(3, "Orig: " + st.strOrig), st.strOrig == "N/A"); });
    Step(app, [&] { SetAttention(line(4, "Slew: " + yn(st.blnSlew)), st.blnSlew); });
    Step(app, [&] { SetAttention(line(5, "Paused: " + yn(st.blnPaused)), st.blnPaused); });
    Step(app, [&] {
        // On the ground with the allowance used up, speed no longer earns time.
        SetAttention(line(6, "GS: " + text::Format(st.intGS, "###0")),
                     tick.onGround && st.intGroundSecsUsed >= st.intMaxGroundSecs);
    });
    Step(app, [&] { line(7, "Alt: " + text::Format(st.lngAlt, "####0")); });
    Step(app, [&] { SetAttention(line(8, "FP: " + st.strRouteType), st.strRouteType == "N/A"); });
    Step(app, [&] { SetAttention(line(9, "Dest: " + st.strDest), st.strDest == "N/A"); });
    Step(app, [&] { SetAttention(line(10, "SimRate: " + text::Format(st.intSimRate, "##0")), st.intSimRate != 1); });
    Step(app, [&] { SetAttention(line(11, "Interval: " + text::Format(st.intSendInt, "###0")), st.intSendInt == 0); });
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
