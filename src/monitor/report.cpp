#include "monitor/report.h"

#include "common/text.h"
#include "info/info.h"
#include "monitor/inflight.h"
#include "monitor/sending.h"

namespace fw::monitor {

namespace {

constexpr const char* kDataGood = "DATA GOOD: Your data is being sent to Skyvale to update the FLW flightboard.";
constexpr const char* kNoValidData =
    "NO VALID DATA:(not paused, simrate=1, etc.) was found since last send to Skyvale.";
constexpr const char* kChecking = "Checking for valid data...";

bool AtGate(const std::string& atcState) {
    const std::string s = text::UCase(atcState);
    return s == "AT GATE" || s == "UNLOADING PASSENGERS";
}

std::string OrDefault(const std::string& v, const char* fallback) {
    return v.empty() ? std::string(fallback) : v;
}

}  // namespace

std::string SpecialProgramsList(App& app) {
    std::string list;
    const auto& progs = app.pw.strSpecialProg;
    for (int i : app.settingsWindow.chkSplProgram.indices()) {
        app.yield();
        const auto n = static_cast<std::size_t>(i);
        if (n >= progs.size() || progs[n] != "Y") continue;
        if (!list.empty()) list += ", ";
        list += app.settingsWindow.chkSplProgram[i].tag;
    }
    return list;
}

void ApplyAtGateRule(MainState& st) {
    if (!st.blnATC && AtGate(st.strATCState)) st.blnATC = true;
}

Report BuildReport(const App& app, const TickData& tick) {
    const auto& st = app.st;
    const MainWindow& win = app.mainWindow;
    Report r;
    r.page = app.cfg.serverBase + kReportPage;
    auto add = [&r](const char* key, std::string value) { r.fields.push_back({key, std::move(value)}); };
    using text::BoolText;
    using text::Format;
    using text::Str;

    add("?AA=", Str(app.pilot.pilotNumber));
    add("&AB=", st.strFltType);
    add("&AC=", Str(st.lngAlt));
    add("&AD=", Format(st.intHdg, "000"));
    add("&AE=", Format(st.intGS, "###0"));
    add("&AF=", st.strOrig);
    add("&AG=", st.strDest);
    add("&AH=", Str(st.intSimRate));
    add("&BA=", BoolText(st.blnSlew));
    add("&BB=", Format(st.sngEngineHours, "###0.0"));
    add("&BC=", BoolText(st.blnATC));
    add("&BD=", Str(st.intLastWP));
    add("&BE=", Str(st.intNextWP));
    add("&BF=", st.strLat);
    add("&BG=", st.strLong);
    add("&BH=", st.strAircraft);
    add("&CA=", BoolText(st.blnPlaneStarted));
    add("&CB=", BoolText(st.blnAPMaster));
    add("&CC=", text::SingleText(st.sngCC));
    // Without a controller the flight board shows an aircraft at the gate as arrived.
    if (st.strATCCallsign != "N/A")
        add("&CD=", st.strATCCallsign);
    else if (AtGate(st.strATCState))
        add("&CD=", "ARRIVAL");
    add("&CE=", Str(st.lngAltClr));
    add("&CF=", st.strATCAgentType);
    add("&CG=", Format(st.sngATCFreq, "000.00"));
    add("&CH=", st.strClearance);
    add("&DA=", st.strATCState);
    add("&DB=", st.strNextWP);
    add("&DC=", st.strRouteType);
    add("&DD=", win.picSeatbelts.tag);
    add("&DE=", win.picSmoking.tag);
    add("&DF=", app.versionText());
    add("&DG=", st.strSimTime);
    add("&DH=", OrDefault(st.strFltNum, "N/A"));
    add("&EA=", OrDefault(st.strAirline, "N/A"));
    add("&EB=", OrDefault(tick.movieTitle, "None"));
    add("&EC=", OrDefault(tick.specialPrograms, "None"));
    add("&ED=",
        "Ground Time Remaining: " + Format((st.intMaxGroundSecs - st.intGroundSecsUsed) / 60.0, "##0.0") + " mins");
    add("&USERNAME=", text::Trim(win.txtUSERNAME.text));
    add("&PSWRD=", text::Trim(win.txtPSWRD.text));

    // The server's database takes the apostrophe as a string delimiter.
    r.page = text::Replace(r.page, "'", ".");
    for (auto& field : r.fields) field.value = text::Replace(field.value, "'", ".");
    return r;
}

void ReportStep(App& app, TickData& tick) {
    auto& st = app.st;
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Control& info = win.txtPilotInfo;

    Report report;
    Step(app, [&] {
        ApplyAtGateRule(st);
        report = BuildReport(app, tick);
        st.strReportURL = report.address();
        if (app.observe.reportBuilt) app.observe.reportBuilt(st.strReportURL);
    });
    Step(app, [&] { info::FetchAirportWeather(app, st.strDest); });
    Step(app, [&] {
        if (app.mainWindow.chkMap.checked()) info::DisplayMap(app);
    });
    win.picDataComm.backColor = colours::Yellow;
    f.touch();

    // Only a position that moved, or an aircraft close to the ground, is reported.
    const bool low = tick.agl < 101;
    if (st.strLat == st.strLastLat && !low) {
        info.text = st.intReportCount > 0 ? kNoValidData : kChecking;
        f.touch();
        return;
    }
    st.strLastLat = st.strLat;
    if (st.strLong == st.strLastLong && !low) return;
    st.strLastLong = st.strLong;

    const bool changed = st.strReportURL != st.strLastURL;
    if (st.sngCC != 0 && changed)
        info.text = kDataGood;
    else
        info.text = st.intReportCount > 0 ? kNoValidData : kChecking;
    f.touch();

    if (!changed) return;
    st.strLastURL = st.strReportURL;
    ++st.intReportCount;
    if (st.sngCC == 0) return;
    Step(app, [&] { MovieCountdownStep(app); });
    SendReport(app, report.wireAddress());
}

}  // namespace fw::monitor
