/*
 * Reads one tick's flight values out of the flight file through ExtractBetween (a key looked up
 * between a section header and an end marker) into app.snapshot, app.atc and the tick's TickData.
 * ReadSnapshot wraps each read in its own Step and keeps a fixed order, so values read earlier
 * (position, heading, ATC state, callsign, pause switch, clock) feed the rules applied after them.
 * ResetSnapshot clears most of these fields at the start of a tick. The last position, last true
 * heading, last clock and its still count survive the reset, so the magnetic-heading lookup and
 * the frozen-clock rule react only to change.
 */
#include "monitor/snapshot.h"

#include "common/text.h"
#include "info/info.h"
#include "monitor/flightplan.h"
#include "monitor/identify.h"
#include "simdata/extraction.h"
#include "simdata/heading.h"

namespace fw::monitor {

namespace {

using simdata::ExtractBetween;
using text::Val;

// A flag of the flight file: "TRUE" sets it, any other text clears it, a missing key leaves it.
void TrueRule(const std::string& value, bool& flag) {
    // An empty value means the key was not found. After ResetSnapshot has set the flag false, a
    // missing key therefore leaves it false.
    if (!value.empty()) flag = value == "TRUE";
}

// The number as the format pattern shows it, read back: the rounding the display uses.
double Reformat(double v, const char* pattern) {
    // The number goes through text and back, so the stored value has exactly the digits the
    // pattern keeps, for example four decimals with "000.0000".
    return Val(text::Format(v, pattern));
}

// An empty extract leaves the previous coordinate in place. ResetSnapshot clears the position
// texts but not the degrees.
void ReadPosition(App& app) {
    Step(app, [&] {
        const std::string lat = ExtractBetween(app, "[SimVars.0]", "Latitude=", "Longitude");
        if (!lat.empty()) ConvertPosition(lat, 'N', app.snapshot.latitudeText, app.snapshot.latitudeDeg);
    });
    Step(app, [&] {
        const std::string lon = ExtractBetween(app, "[SimVars.0]", "Longitude=", "Altitude");
        if (!lon.empty()) ConvertPosition(lon, 'E', app.snapshot.longitudeText, app.snapshot.longitudeDeg);
    });
}

// Records the true heading it used, so that later checks compare against the heading of the last
// lookup.
void UpdateMagneticHeading(App& app) {
    app.snapshot.magneticHeadingDeg = simdata::MagneticHeading(app, app.snapshot.latitudeText,
                                                               app.snapshot.longitudeText, app.snapshot.trueHeadingDeg);
    app.snapshot.lastTrueHeadingDeg = app.snapshot.trueHeadingDeg;
}

// The magnetic heading is looked up again only when the position or the true heading changed.
void ReadHeading(App& app) {
    const std::string hdg = ExtractBetween(app, "[SimVars.0]", "Heading=", "PVelBodyAxis");
    if (hdg.empty()) return;
    app.snapshot.trueHeadingDeg = Val(hdg);
    // A position of exactly 0,0 counts as no position read. Only a change of true heading then
    // triggers a lookup.
    if (app.snapshot.latitudeDeg == 0 && app.snapshot.longitudeDeg == 0) {
        if (app.snapshot.trueHeadingDeg != app.snapshot.lastTrueHeadingDeg) UpdateMagneticHeading(app);
    } else if (app.snapshot.latitudeDeg != app.snapshot.lastLatitudeDeg ||
               app.snapshot.longitudeDeg != app.snapshot.lastLongitudeDeg) {
        // The new position is remembered before the lookup, so an unchanged position on the next
        // tick does not look it up again.
        app.snapshot.lastLatitudeDeg = app.snapshot.latitudeDeg;
        app.snapshot.lastLongitudeDeg = app.snapshot.longitudeDeg;
        UpdateMagneticHeading(app);
        // The map is shown here only while no map address is displayed and the map box is checked.
        if (app.mapWindow.lblURLMap.text.empty() && app.mainWindow.chkMap.checked()) info::DisplayMap(app);
    }
    // After a position change, UpdateMagneticHeading has already equalled the two headings, so
    // this only catches a heading change at an unchanged position.
    if (app.snapshot.trueHeadingDeg != app.snapshot.lastTrueHeadingDeg) UpdateMagneticHeading(app);
    app.snapshot.headingDeg = text::CInt(app.snapshot.magneticHeadingDeg);
}

void ReadAtcState(App& app) {
    const std::string state = ExtractBetween(app, "[ATC_Aircraft.0]", "AcState=", "AcTaxi");
    // No state in the file is shown as N/A, not as an empty text.
    if (state.empty()) {
        app.atc.state = kNA;
        return;
    }
    // Only the prefix is dropped, so "ACSTATE_X" becomes "X".
    app.atc.state = text::Replace(state, "ACSTATE_", "");
    // Waiting for take-off clearance at the runway is shown as holding short.
    if (ExtractBetween(app, "[ATC_Aircraft.0]", "TakeoffSequence=", "LandingSequence") ==
        "TAKEOFF_SEQUENCE_REQUEST_CLEARANCE")
        app.atc.state = "HOLDING_SHORT_FOR_TAKEOFF";
    if (app.atc.state != app.atc.lastState) app.atc.lastState = app.atc.state;
}

// Hours=7, Minutes=5, Seconds=9 give simTime "07:05" and simClock "07:05:09". A missing hours key
// makes both N/A.
void ReadClock(App& app) {
    const std::string hours = ExtractBetween(app, "[DateTimeSeason]", "Hours=", "Minutes");
    if (hours.empty()) {
        app.snapshot.simTime = kNA;
        app.snapshot.simClock = kNA;
        return;
    }
    app.snapshot.simTime = text::Format(Val(hours), "00");
    const std::string minutes = ExtractBetween(app, "[DateTimeSeason]", "Minutes=", "Seconds");
    if (minutes.empty())
        app.snapshot.simTime = kNA;
    else
        app.snapshot.simTime += ":" + text::Format(Val(minutes), "00");
    const std::string seconds = ExtractBetween(app, "[DateTimeSeason]", "Seconds=", "Season");
    if (seconds.empty())
        app.snapshot.simClock = kNA;
    else
        app.snapshot.simClock = app.snapshot.simTime + ":" + text::Format(Val(seconds), "00");
}

// A simulator whose clock has stood still for several ticks is paused (or not running), whatever
// its pause switch says.
void FrozenClockRule(App& app) {
    // Four unchanged ticks raise the count to 4, and the fifth sets paused. The rule runs after
    // the Pause= read and can only set the flag, never clear it.
    if (app.snapshot.simClock != app.snapshot.lastSimClock) {
        app.snapshot.ticksClockStill = 0;
        app.snapshot.lastSimClock = app.snapshot.simClock;
    } else if (app.snapshot.ticksClockStill < 4) {
        ++app.snapshot.ticksClockStill;
    } else {
        app.snapshot.paused = true;
    }
}

// Pilots on an online or other ATC network report that network as their ATC.
void AtcInUseRule(App& app) {
    // Before the settings are loaded the choice is empty, which the settings read as "NONE".
    const std::string special = app.preferences.specialAtc.empty() ? std::string("NONE") : app.preferences.specialAtc;
    // A chosen network does not apply while the simulator's own ATC is handing off or being
    // contacted.
    const bool applies = special != "NONE" && app.atc.state != "AGENT_HANDOFF" && app.atc.state != "AGENT_CONTACT";
    // The flag is only raised here, never cleared. The callsign is replaced only when none was
    // read.
    if (!app.atc.underControl && applies) app.atc.underControl = true;
    if (app.atc.callsign == kNA && applies) app.atc.callsign = special;
}

}  // namespace

// Traced on "N047. 25' 53.29\"": degrees 47, minutes 25, seconds 53.29, so v is 47 + (25 +
// 53.29/60)/60, about 47.431. textOut is set even when the function returns false.
bool ConvertPosition(const std::string& extracted, char positiveHemisphere, std::string& textOut, double& value) {
    const std::string s = text::Replace(text::Replace(extracted, "'", "."), " ", "");
    textOut = s;
    // InStr is 1-based and gives 0 when the text is not found. Mid from position 2 skips the
    // hemisphere letter.
    const long p1 = text::InStr(s, ".");
    const long p2 = p1 > 0 ? text::InStr(s, ".", p1 + 1) : 0;
    if (p1 == 0 || p2 == 0) return false;
    const auto degrees = static_cast<float>(Val(text::Mid(s, 2, p1 - 1)));
    const auto minutes = static_cast<float>(Val(text::Mid(s, p1 + 1, p2 - p1 - 1)));
    // The seconds lose their last character (where the file has its closing quote).
    const std::string secText = text::Mid(s, p2 + 1);
    const auto seconds =
        secText.empty() ? 0.0f : static_cast<float>(Val(text::Left(secText, static_cast<long>(secText.size()) - 1)));
    const float v = degrees + (minutes + seconds / 60.0f) / 60.0f;
    value = Reformat(static_cast<double>(v), "000.0000");
    // Any first letter other than the positive hemisphere's, such as 'S' or 'W', makes the value
    // negative.
    if (s.empty() || s[0] != positiveHemisphere) value = -value;
    return true;
}

// The bands are below 600, 600 to 700 inclusive, and above 700. For example, 168.256496 ft/s
// divided by 1.68256496 gives 100 kt.
std::int16_t GroundSpeedKnots(double v) {
    // Feet per second to knots, with the divisor the flight board was calibrated with per band.
    const double divisor = v < 600 ? 1.68256496 : (v <= 700 ? 1.667767 : 1.6567126);
    return text::CInt(v / divisor);
}

// The last-value fields, the degrees, simClock and the still count are left alone, so comparisons
// across ticks survive the reset.
void ResetSnapshot(App& app) {
    app.snapshot.flightType.clear();
    app.snapshot.altitudeFt = 0;
    app.snapshot.headingDeg = 0;
    app.snapshot.groundSpeedKt = 0;
    app.snapshot.origin.clear();
    app.snapshot.destination.clear();
    app.snapshot.simRate = 0;
    app.snapshot.slewing = false;
    app.snapshot.engineHours = 0;
    app.atc.underControl = false;
    app.snapshot.lastWaypointIndex = 0;
    app.snapshot.nextWaypointIndex = 0;
    app.snapshot.latitudeText.clear();
    app.snapshot.longitudeText.clear();
    app.snapshot.aircraftTitle.clear();
    app.snapshot.engineRunning = false;
    app.snapshot.autopilotOn = false;
    app.snapshot.paused = false;
    app.atc.callsign.clear();
    app.atc.clearedAltitudeFt = 0;
    app.atc.agentType.clear();
    app.atc.frequencyMHz = 0;
    app.atc.clearance.clear();
    app.atc.state.clear();
    app.snapshot.nextWaypoint.clear();
    app.snapshot.simTime.clear();
}

void ReadSnapshot(App& app, TickData& tick) {
    auto value = [&app](const char* section, std::string_view key, const char* end) {
        return ExtractBetween(app, section, key, end);
    };

    // The plan's route type is refreshed first, because the VFR cleared-altitude rule further down
    // reads it.
    Step(app, [&] { RouteTypeCheck(app); });
    Step(app, [&] { ReadNextWaypoint(app); });

    Step(app, [&] {
        // A negative altitude has no "+" and is not found: it stays 0.
        const double alt = Val(value("[SimVars.0]", "Altitude=+", "Pitch"));
        // Only a positive altitude is stored. Otherwise the value keeps the 0 set by
        // ResetSnapshot.
        if (alt > 0) app.snapshot.altitudeFt = text::CLng(Reformat(alt, "00000"));
    });
    ReadPosition(app);
    Step(app, [&] { ReadHeading(app); });
    Step(app, [&] {
        const std::string v = value("[SimVars.0]", "ZVelBodyAxis=", "DynPres");
        if (!v.empty()) app.snapshot.groundSpeedKt = GroundSpeedKnots(Val(v));
    });
    Step(app, [&] { app.snapshot.simRate = text::CInt(value("[Options]", "SimSpeed=", "ShowStars")); });
    Step(app, [&] { app.snapshot.slewing = value("[Slew]", "Active=", "BankIncrement") == "TRUE"; });
    Step(app, [&] {
        app.snapshot.engineHours =
            static_cast<float>(Reformat(Val(value("[Gauges]", "EngineHours=", "[Plane.0]")), "##0.0"));
    });
    // This is raised by at least one ATC agent in the file. AtcInUseRule may raise it later for a
    // chosen network.
    Step(app,
         [&] { app.atc.underControl = Val(value("[ATC_AgentManager]", "NumberofAgents=", "[ATC_Aircraft.0]")) > 0; });
    Step(app, [&] {
        app.snapshot.aircraftTitle = value("[Plane.0]", "Aircraft=", "[SimVars.0]");
        // Without an aircraft title, identification is skipped and lastAircraftTitle keeps its old
        // value.
        if (app.snapshot.aircraftTitle.empty()) return;
        Step(app, [&] { IdentifyAircraftStep(app, app.snapshot.aircraftTitle); });
        app.identity.lastAircraftTitle = app.snapshot.aircraftTitle;
    });
    Step(app, [&] { TrueRule(value("[GPS_Engine]", "PlaneStarted=", "WpInfo0"), app.snapshot.engineRunning); });
    Step(app, [&] { TrueRule(value("[AutoPilot.0]", "MasterSwitch=", "WingLeveler"), app.snapshot.autopilotOn); });
    Step(app, [&] { TrueRule(value("[Options]", "Pause=", "AxisIndicator"), app.snapshot.paused); });
    Step(app, [&] {
        app.atc.callsign = value("[ATC_Agent.0]", "Callsign=", "Frequency");
        // The N/A marker is what AtcInUseRule checks before putting in the network's name.
        if (app.atc.callsign.empty()) app.atc.callsign = kNA;
    });
    Step(app, [&] {
        const std::string v = value("[ATC_Aircraft.0]", "AltCleared=", "HdgAssigned");
        // Only positive values are taken. The placeholder text is removed before CLng.
        if (Val(v) > 0) app.atc.clearedAltitudeFt = text::CLng(text::Replace(v, "ENTER VALUE TO GET RID OF HERE", ""));
    });
    // A visual flight has no cleared altitude of its own: the plan's cruising altitude stands in.
    if (app.plan.routeType == "VFR" && app.plan.cruiseAltitudeFt > 0)
        app.atc.clearedAltitudeFt = app.plan.cruiseAltitudeFt;
    Step(app, [&] {
        app.atc.agentType = value("[ATC_Agent.0]", "AgentType=", "Callsign");
        if (app.atc.agentType.empty()) app.atc.agentType = kNA;
    });
    Step(app, [&] {
        const double f = Val(value("[ATC_Agent.0]", "Frequency=", "NumberofAircraft"));
        // The file's value is scaled by 0.0001, so 1218000 becomes 121.80.
        if (f > 0) app.atc.frequencyMHz = static_cast<float>(Reformat(f * 0.0001, "000.00"));
    });
    Step(app, [&] {
        const std::string v = value("[ATC_Aircraft.0]", "CtCur=", "WaypointNext");
        if (!v.empty()) app.atc.clearance = text::Replace(v, "CLEARANCE_", "");
    });
    Step(app, [&] { ReadAtcState(app); });
    // The height above ground goes into the tick only, rounded to whole feet.
    Step(app, [&] { tick.agl = text::CLng(Reformat(Val(value("[SimVars.0]", "AGL=", "SimOnGround")), "####0")); });
    Step(app, [&] {
        const std::string v = value("[ATC_Aircraft.0]", "NumTaxiRoute=", "ClearanceFlags");
        if (!v.empty()) tick.taxiRouteLength = Val(v);
    });
    Step(app, [&] {
        tick.taxiRoutePosition = text::CInt(value("[ATC_Aircraft.0]", "TaxiRouteCurrent=", "TakeoffSequence"));
    });
    Step(app, [&] { ReadClock(app); });
    Step(app, [&] { FrozenClockRule(app); });
    Step(app, [&] { AtcInUseRule(app); });
    // Read now, while the flight file is the working text: later steps of the tick fetch web pages
    // into it, and the flag would then read as airborne.
    Step(app, [&] { TrueRule(value("[SimVars.0]", "SimOnGround=", "PAccBodyAxis"), tick.onGroundInFile); });
}

}  // namespace fw::monitor
