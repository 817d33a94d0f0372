/*
 * Builds the position report for the flight board and decides, on each report tick, whether to
 * send it. ReportStep first marks an aircraft at the gate as under control, then builds the report
 * from the app's state and this tick's data, records its address, and fetches the destination
 * weather and, if chosen, the map. A report goes out only when both the latitude and longitude
 * texts changed, or the aircraft is below 101 ft AGL, and its address differs from the last one.
 * Each new address raises the report count, but the movie countdown and the send follow only when
 * valid minutes are nonzero.
 */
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

// The state is upper-cased first, so any casing of the two names set when the taxi in ends counts
// as at the gate.
bool AtGate(const std::string& atcState) {
    const std::string s = text::UCase(atcState);
    return s == "AT GATE" || s == "UNLOADING PASSENGERS";
}

std::string OrDefault(const std::string& v, const char* fallback) {
    return v.empty() ? std::string(fallback) : v;
}

}  // namespace

// Joins the tags of the special program boxes whose preference entry at the same index is "Y",
// comma separated. Indices past the preference list are skipped, and no match gives an empty
// string.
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

// This only ever sets the flag, never clears it. An aircraft at the gate therefore reports BC as
// true even when no controller took it.
void ApplyAtGateRule(Atc& atc) {
    if (!atc.underControl && AtGate(atc.state)) atc.underControl = true;
}

// Gathers the window and app values so the full BuildReport overload needs no App. The user name
// and password are trimmed.
ReportFrame FrameOf(const App& app) {
    const MainWindow& win = app.mainWindow;
    return {app.cfg.serverBase,
            app.versionText(),
            win.picSeatbelts.tag,
            win.picSmoking.tag,
            text::Trim(win.txtUSERNAME.text),
            text::Trim(win.txtPSWRD.text)};
}

Report BuildReport(const App& app, const TickData& tick) {
    return BuildReport(FrameOf(app), app.pilot, app.snapshot, app.atc, app.plan, app.identity, app.flightTime, tick);
}

// Each key carries its own ? or & separator, so the order is significant and AA must stay first.
Report BuildReport(const ReportFrame& frame, const Pilot& pilot, const FlightSnapshot& snapshot, const Atc& atc,
                   const FlightPlan& plan, const Identity& identity, const FlightTime& time, const TickData& tick) {
    Report r;
    r.page = frame.serverBase + kReportPage;
    auto add = [&r](const char* key, std::string value) { r.fields.push_back({key, std::move(value)}); };
    using text::BoolText;
    using text::Format;
    using text::Str;

    add("?AA=", Str(pilot.pilotNumber));
    add("&AB=", snapshot.flightType);
    add("&AC=", Str(snapshot.altitudeFt));
    add("&AD=", Format(snapshot.headingDeg, "000"));
    add("&AE=", Format(snapshot.groundSpeedKt, "###0"));
    add("&AF=", snapshot.origin);
    add("&AG=", snapshot.destination);
    add("&AH=", Str(snapshot.simRate));
    add("&BA=", BoolText(snapshot.slewing));
    add("&BB=", Format(snapshot.engineHours, "###0.0"));
    add("&BC=", BoolText(atc.underControl));
    add("&BD=", Str(snapshot.lastWaypointIndex));
    add("&BE=", Str(snapshot.nextWaypointIndex));
    add("&BF=", snapshot.latitudeText);
    add("&BG=", snapshot.longitudeText);
    add("&BH=", snapshot.aircraftTitle);
    add("&CA=", BoolText(snapshot.engineRunning));
    add("&CB=", BoolText(snapshot.autopilotOn));
    add("&CC=", text::SingleText(time.validMinutes));
    // Without a controller the flight board shows an aircraft at the gate as arrived.
    if (atc.callsign != "N/A")
        add("&CD=", atc.callsign);
    else if (AtGate(atc.state))
        add("&CD=", "ARRIVAL");
    add("&CE=", Str(atc.clearedAltitudeFt));
    add("&CF=", atc.agentType);
    add("&CG=", Format(atc.frequencyMHz, "000.00"));
    add("&CH=", atc.clearance);
    add("&DA=", atc.state);
    add("&DB=", snapshot.nextWaypoint);
    add("&DC=", plan.routeType);
    add("&DD=", frame.seatbelts);
    add("&DE=", frame.smoking);
    add("&DF=", frame.version);
    add("&DG=", snapshot.simTime);
    add("&DH=", OrDefault(identity.flightNumber, "N/A"));
    add("&EA=", OrDefault(identity.airline, "N/A"));
    add("&EB=", OrDefault(tick.movieTitle, "None"));
    add("&EC=", OrDefault(tick.specialPrograms, "None"));
    // The integer difference is divided by 60.0. For example, 2400 max and 600 used give (1800)/60
    // = "30.0 mins". Used time past the maximum gives a negative figure.
    add("&ED=",
        "Ground Time Remaining: " + Format((time.maxGroundSeconds - time.groundSecondsUsed) / 60.0, "##0.0") + " mins");
    add("&USERNAME=", frame.userName);
    add("&PSWRD=", frame.password);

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
        // The address is kept so the send check below can compare it with the last address sent.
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
    // With the latitude unchanged and the aircraft above 100 ft AGL, nothing is sent. The message
    // depends on whether any report has been counted yet.
    if (app.snapshot.latitudeText == app.schedule.lastLatitudeText && !low) {
        info.text = app.schedule.reportCount > 0 ? kNoValidData : kChecking;
        f.touch();
        return;
    }
    // The latitude is stored before the longitude check. A tick that changes only the latitude
    // records it and sends nothing, so outside the low band both texts must differ on the same
    // tick.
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
    // The count rises for every new address, even with zero valid minutes, so later messages
    // switch from checking to no valid data.
    ++app.schedule.reportCount;
    if (app.flightTime.validMinutes == 0) return;
    // The countdown runs before the send, and only for reports that carry valid minutes.
    Step(app, [&] { MovieCountdownStep(app); });
    SendReport(app, report.wireAddress());
}

}  // namespace fw::monitor
