#include "monitor/snapshot.h"

#include "common/text.h"
#include "info/info.h"
#include "monitor/flightplan.h"
#include "monitor/identify.h"
#include "simdata/extraction.h"
#include "simdata/heading.h"

namespace fw::monitor {

namespace {

using simdata::RetrieveVariables;
using text::Val;

// A flag of the flight file: "TRUE" sets it, any other text clears it, a missing key leaves it.
void TrueRule(const std::string& value, bool& flag) {
    if (!value.empty()) flag = value == "TRUE";
}

// The number as the format pattern shows it, read back: the rounding the display uses.
double Reformat(double v, const char* pattern) {
    return Val(text::Format(v, pattern));
}

void ReadPosition(App& app) {
    auto& st = app.st;
    Step(app, [&] {
        const std::string lat = RetrieveVariables(app, "[SimVars.0]", "Latitude=", "Longitude");
        if (!lat.empty()) ConvertPosition(lat, 'N', st.strLat, st.dblLat);
    });
    Step(app, [&] {
        const std::string lon = RetrieveVariables(app, "[SimVars.0]", "Longitude=", "Altitude");
        if (!lon.empty()) ConvertPosition(lon, 'E', st.strLong, st.dblLong);
    });
}

void UpdateMagneticHeading(App& app) {
    auto& st = app.st;
    st.dblHdgMag = simdata::GetHdg(app, st.strLat, st.strLong, st.dblHdgTrue);
    st.dblLastHdgTrue = st.dblHdgTrue;
}

// The magnetic heading is looked up again only when the position or the true heading changed.
void ReadHeading(App& app) {
    auto& st = app.st;
    const std::string hdg = RetrieveVariables(app, "[SimVars.0]", "Heading=", "PVelBodyAxis");
    if (hdg.empty()) return;
    st.dblHdgTrue = Val(hdg);
    if (st.dblLat == 0 && st.dblLong == 0) {
        if (st.dblHdgTrue != st.dblLastHdgTrue) UpdateMagneticHeading(app);
    } else if (st.dblLat != st.dblLastLat || st.dblLong != st.dblLastLong) {
        st.dblLastLat = st.dblLat;
        st.dblLastLong = st.dblLong;
        UpdateMagneticHeading(app);
        if (app.mapWindow.lblURLMap.text.empty() && app.mainWindow.chkMap.checked()) info::DisplayMap(app);
    }
    if (st.dblHdgTrue != st.dblLastHdgTrue) UpdateMagneticHeading(app);
    st.intHdg = text::CInt(st.dblHdgMag);
}

void ReadAtcState(App& app) {
    auto& st = app.st;
    const std::string state = RetrieveVariables(app, "[ATC_Aircraft.0]", "AcState=", "AcTaxi");
    if (state.empty()) {
        st.strATCState = kNA;
        return;
    }
    st.strATCState = text::Replace(state, "ACSTATE_", "");
    // Waiting for take-off clearance at the runway is shown as holding short.
    if (RetrieveVariables(app, "[ATC_Aircraft.0]", "TakeoffSequence=", "LandingSequence") ==
        "TAKEOFF_SEQUENCE_REQUEST_CLEARANCE")
        st.strATCState = "HOLDING_SHORT_FOR_TAKEOFF";
    if (st.strATCState != st.strLastATCState) st.strLastATCState = st.strATCState;
}

void ReadClock(App& app) {
    auto& st = app.st;
    const std::string hours = RetrieveVariables(app, "[DateTimeSeason]", "Hours=", "Minutes");
    if (hours.empty()) {
        st.strSimTime = kNA;
        st.strSimClock = kNA;
        return;
    }
    st.strSimTime = text::Format(Val(hours), "00");
    const std::string minutes = RetrieveVariables(app, "[DateTimeSeason]", "Minutes=", "Seconds");
    if (minutes.empty())
        st.strSimTime = kNA;
    else
        st.strSimTime += ":" + text::Format(Val(minutes), "00");
    const std::string seconds = RetrieveVariables(app, "[DateTimeSeason]", "Seconds=", "Season");
    if (seconds.empty())
        st.strSimClock = kNA;
    else
        st.strSimClock = st.strSimTime + ":" + text::Format(Val(seconds), "00");
}

// A simulator whose clock has stood still for several ticks is paused (or not running), whatever
// its pause switch says.
void FrozenClockRule(App& app) {
    auto& st = app.st;
    if (st.strSimClock != st.strLastSimClock) {
        st.varClockStill = 0;
        st.strLastSimClock = st.strSimClock;
    } else if (st.varClockStill < 4) {
        ++st.varClockStill;
    } else {
        st.blnPaused = true;
    }
}

// Pilots on an online or other ATC network report that network as their ATC.
void AtcInUseRule(App& app) {
    auto& st = app.st;
    // Before the settings are loaded the choice is empty, which the settings read as "NONE".
    const std::string special = app.pw.strSpecialATC.empty() ? std::string("NONE") : app.pw.strSpecialATC;
    const bool applies = special != "NONE" && st.strATCState != "AGENT_HANDOFF" && st.strATCState != "AGENT_CONTACT";
    if (!st.blnATC && applies) st.blnATC = true;
    if (st.strATCCallsign == kNA && applies) st.strATCCallsign = special;
}

}  // namespace

bool ConvertPosition(const std::string& extracted, char positiveHemisphere, std::string& textOut, double& value) {
    const std::string s = text::Replace(text::Replace(extracted, "'", "."), " ", "");
    textOut = s;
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
    if (s.empty() || s[0] != positiveHemisphere) value = -value;
    return true;
}

std::int16_t GroundSpeedKnots(double v) {
    // Feet per second to knots, with the divisor the flight board was calibrated with per band.
    const double divisor = v < 600 ? 1.68256496 : (v <= 700 ? 1.667767 : 1.6567126);
    return text::CInt(v / divisor);
}

void ResetSnapshot(App& app) {
    auto& st = app.st;
    st.strFltType.clear();
    st.lngAlt = 0;
    st.intHdg = 0;
    st.intGS = 0;
    st.strOrig.clear();
    st.strDest.clear();
    st.intSimRate = 0;
    st.blnSlew = false;
    st.sngEngineHours = 0;
    st.blnATC = false;
    st.intLastWP = 0;
    st.intNextWP = 0;
    st.strLat.clear();
    st.strLong.clear();
    st.strAircraft.clear();
    st.blnPlaneStarted = false;
    st.blnAPMaster = false;
    st.blnPaused = false;
    st.strATCCallsign.clear();
    st.lngAltClr = 0;
    st.strATCAgentType.clear();
    st.sngATCFreq = 0;
    st.strClearance.clear();
    st.strATCState.clear();
    st.strNextWP.clear();
    st.strSimTime.clear();
}

void ReadSnapshot(App& app, TickData& tick) {
    auto& st = app.st;
    auto value = [&app](const char* section, const std::string& key, const char* end) {
        return RetrieveVariables(app, section, key, end);
    };

    Step(app, [&] { RouteTypeCheck(app); });
    Step(app, [&] { ReadNextWaypoint(app); });

    Step(app, [&] {
        // A negative altitude has no "+" and is not found: it stays 0.
        const double alt = Val(value("[SimVars.0]", "Altitude=+", "Pitch"));
        if (alt > 0) st.lngAlt = text::CLng(Reformat(alt, "00000"));
    });
    ReadPosition(app);
    Step(app, [&] { ReadHeading(app); });
    Step(app, [&] {
        const std::string v = value("[SimVars.0]", "ZVelBodyAxis=", "DynPres");
        if (!v.empty()) st.intGS = GroundSpeedKnots(Val(v));
    });
    Step(app, [&] { st.intSimRate = text::CInt(value("[Options]", "SimSpeed=", "ShowStars")); });
    Step(app, [&] { st.blnSlew = value("[Slew]", "Active=", "BankIncrement") == "TRUE"; });
    Step(app, [&] {
        st.sngEngineHours = static_cast<float>(Reformat(Val(value("[Gauges]", "EngineHours=", "[Plane.0]")), "##0.0"));
    });
    Step(app, [&] { st.blnATC = Val(value("[ATC_AgentManager]", "NumberofAgents=", "[ATC_Aircraft.0]")) > 0; });
    Step(app, [&] {
        st.strAircraft = value("[Plane.0]", "Aircraft=", "[SimVars.0]");
        if (st.strAircraft.empty()) return;
        Step(app, [&] { IdentifyAircraftStep(app, st.strAircraft); });
        st.strLastAircraft = st.strAircraft;
    });
    Step(app, [&] { TrueRule(value("[GPS_Engine]", "PlaneStarted=", "WpInfo0"), st.blnPlaneStarted); });
    Step(app, [&] { TrueRule(value("[AutoPilot.0]", "MasterSwitch=", "WingLeveler"), st.blnAPMaster); });
    Step(app, [&] { TrueRule(value("[Options]", "Pause=", "AxisIndicator"), st.blnPaused); });
    Step(app, [&] {
        st.strATCCallsign = value("[ATC_Agent.0]", "Callsign=", "Frequency");
        if (st.strATCCallsign.empty()) st.strATCCallsign = kNA;
    });
    Step(app, [&] {
        const std::string v = value("[ATC_Aircraft.0]", "AltCleared=", "HdgAssigned");
        if (Val(v) > 0) st.lngAltClr = text::CLng(text::Replace(v, "ENTER VALUE TO GET RID OF HERE", ""));
    });
    // A visual flight has no cleared altitude of its own: the plan's cruising altitude stands in.
    if (st.strRouteType == "VFR" && st.lngPLNCruiseAlt > 0) st.lngAltClr = st.lngPLNCruiseAlt;
    Step(app, [&] {
        st.strATCAgentType = value("[ATC_Agent.0]", "AgentType=", "Callsign");
        if (st.strATCAgentType.empty()) st.strATCAgentType = kNA;
    });
    Step(app, [&] {
        const double f = Val(value("[ATC_Agent.0]", "Frequency=", "NumberofAircraft"));
        if (f > 0) st.sngATCFreq = static_cast<float>(Reformat(f * 0.0001, "000.00"));
    });
    Step(app, [&] {
        const std::string v = value("[ATC_Aircraft.0]", "CtCur=", "WaypointNext");
        if (!v.empty()) st.strClearance = text::Replace(v, "CLEARANCE_", "");
    });
    Step(app, [&] { ReadAtcState(app); });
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
