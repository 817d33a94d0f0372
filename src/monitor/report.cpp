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
    const auto& progs = app.preferences.specialPrograms;
    for (int i : app.settingsWindow.chkSplProgram.indices()) {
        app.yield();
        const auto n = static_cast<std::size_t>(i);
        if (n >= progs.size() || progs[n] != "Y") continue;
        if (!list.empty()) list += ", ";
        list += app.settingsWindow.chkSplProgram[i].tag;
    }
    return list;
}

void ApplyAtGateRule(Atc& atc) {
    if (!atc.underControl && AtGate(atc.state)) atc.underControl = true;
}

Report BuildReport(const App& app, const TickData& tick) {
    const MainWindow& win = app.mainWindow;
    Report r;
    r.page = app.cfg.serverBase + kReportPage;
    auto add = [&r](const char* key, std::string value) { r.fields.push_back({key, std::move(value)}); };
    using text::BoolText;
    using text::Format;
    using text::Str;

    add("?AA=", Str(app.pilot.pilotNumber));
    add("&AB=", app.snapshot.flightType);
    add("&AC=", Str(app.snapshot.altitudeFt));
    add("&AD=", Format(app.snapshot.headingDeg, "000"));
    add("&AE=", Format(app.snapshot.groundSpeedKt, "###0"));
    add("&AF=", app.snapshot.origin);
    add("&AG=", app.snapshot.destination);
    add("&AH=", Str(app.snapshot.simRate));
    add("&BA=", BoolText(app.snapshot.slewing));
    add("&BB=", Format(app.snapshot.engineHours, "###0.0"));
    add("&BC=", BoolText(app.atc.underControl));
    add("&BD=", Str(app.snapshot.lastWaypointIndex));
    add("&BE=", Str(app.snapshot.nextWaypointIndex));
    add("&BF=", app.snapshot.latitudeText);
    add("&BG=", app.snapshot.longitudeText);
    add("&BH=", app.snapshot.aircraftTitle);
    add("&CA=", BoolText(app.snapshot.engineRunning));
    add("&CB=", BoolText(app.snapshot.autopilotOn));
    add("&CC=", text::SingleText(app.flightTime.validMinutes));
    // Without a controller the flight board shows an aircraft at the gate as arrived.
    if (app.atc.callsign != "N/A")
        add("&CD=", app.atc.callsign);
    else if (AtGate(app.atc.state))
        add("&CD=", "ARRIVAL");
    add("&CE=", Str(app.atc.clearedAltitudeFt));
    add("&CF=", app.atc.agentType);
    add("&CG=", Format(app.atc.frequencyMHz, "000.00"));
    add("&CH=", app.atc.clearance);
    add("&DA=", app.atc.state);
    add("&DB=", app.snapshot.nextWaypoint);
    add("&DC=", app.plan.routeType);
    add("&DD=", win.picSeatbelts.tag);
    add("&DE=", win.picSmoking.tag);
    add("&DF=", app.versionText());
    add("&DG=", app.snapshot.simTime);
    add("&DH=", OrDefault(app.identity.flightNumber, "N/A"));
    add("&EA=", OrDefault(app.identity.airline, "N/A"));
    add("&EB=", OrDefault(tick.movieTitle, "None"));
    add("&EC=", OrDefault(tick.specialPrograms, "None"));
    add("&ED=", "Ground Time Remaining: " +
                    Format((app.flightTime.maxGroundSeconds - app.flightTime.groundSecondsUsed) / 60.0, "##0.0") +
                    " mins");
    add("&USERNAME=", text::Trim(win.txtUSERNAME.text));
    add("&PSWRD=", text::Trim(win.txtPSWRD.text));

    // The server's database takes the apostrophe as a string delimiter.
    r.page = text::Replace(r.page, "'", ".");
    for (auto& field : r.fields) field.value = text::Replace(field.value, "'", ".");
    return r;
}

void ReportStep(App& app, TickData& tick) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Control& info = win.txtPilotInfo;

    Report report;
    Step(app, [&] {
        ApplyAtGateRule(app.atc);
        report = BuildReport(app, tick);
        app.schedule.reportAddress = report.address();
        if (app.observe.reportBuilt) app.observe.reportBuilt(app.schedule.reportAddress);
    });
    Step(app, [&] { info::FetchAirportWeather(app, app.snapshot.destination); });
    Step(app, [&] {
        if (app.mainWindow.chkMap.checked()) info::DisplayMap(app);
    });
    win.picDataComm.backColor = colours::Yellow;
    f.touch();

    // Only a position that moved, or an aircraft close to the ground, is reported.
    const bool low = tick.agl < 101;
    if (app.snapshot.latitudeText == app.schedule.lastLatitudeText && !low) {
        info.text = app.schedule.reportCount > 0 ? kNoValidData : kChecking;
        f.touch();
        return;
    }
    app.schedule.lastLatitudeText = app.snapshot.latitudeText;
    if (app.snapshot.longitudeText == app.schedule.lastLongitudeText && !low) return;
    app.schedule.lastLongitudeText = app.snapshot.longitudeText;

    const bool changed = app.schedule.reportAddress != app.schedule.lastAddress;
    if (app.flightTime.validMinutes != 0 && changed)
        info.text = kDataGood;
    else
        info.text = app.schedule.reportCount > 0 ? kNoValidData : kChecking;
    f.touch();

    if (!changed) return;
    app.schedule.lastAddress = app.schedule.reportAddress;
    ++app.schedule.reportCount;
    if (app.flightTime.validMinutes == 0) return;
    Step(app, [&] { MovieCountdownStep(app); });
    SendReport(app, report.wireAddress());
}

}  // namespace fw::monitor
