/*
 * Builds the text of a flight file and a flight plan from default values, for tests that put them
 * into the fake file store. FlightFile keeps each value a test may vary as a string written
 * verbatim after its key, and text() emits fixed sections in a set order with CR LF after every
 * line. FlightPlan does the same for the plan. Install writes both files, naming the plan after
 * FlightFile::planName, which text() also writes as the GPS_Engine Filename, so the two stay in
 * step.
 */
#pragma once
// A small, realistic flight file and flight plan as the simulator's save module writes them: the
// sections and keys in the order the monitor reads them, CR LF line ends, degree signs as the one
// Windows-1252 byte 0xB0.
#include <string>
#include <vector>

#include "test_platform.h"

namespace fw::test {

// The flight file and plan folder paths are spelled in different letter case.
inline const std::string kFltPath = "C:\\FS2002\\flights\\myflts\\Flightwire.FLT";
// The trailing backslash lets a plan name be appended directly.
inline const std::string kPlanFolder = "C:\\FS2002\\FLIGHTS\\MYFLTS\\";

struct FlightFile {
    // Written as Filename= and also used by Install to name the .PLN file.
    std::string planName = "IFR Seattle to Portland";
    std::string simSpeed = "1.000000";
    std::string pause = "False";
    // The simulator clock's hours, minutes and seconds, as written under DateTimeSeason.
    std::string hours = "10", minutes = "25", seconds = "30";
    std::string countWP = "4", nextWP = "1";
    std::string planeStarted = "True";
    std::string slew = "False";
    std::string apMaster = "False";
    std::string agentType = "GROUND", callsign = "Seattle Ground", frequency = "1218000";
    std::string engineHours = "12.34";
    std::string aircraft = "Boeing 737-400";
    // A hemisphere letter, then degrees, minutes and decimal seconds.
    std::string lat = "N047\xB0 25' 53.29\"", lon = "W122\xB0 18' 32.00\"";
    std::string altitude = "+000433.500000";  // as written after "Altitude="
    std::string heading = "100.000000";
    std::string zvel = "0.000000";  // forward speed, feet per second
    std::string agl = "0.000000";
    // Written as SimOnGround, using the same True/False spelling as the other flags.
    std::string onGround = "True";
    std::string agents = "1";
    std::string numWaypoints = "3", numTaxiRoute = "12";
    std::string altCleared = "0";
    std::string ctCur = "CLEARANCE_TAXI";
    std::string acState = "ACSTATE_TAXIING_OUT";
    std::string taxiRouteCurrent = "5";
    std::string takeoffSequence = "TAKEOFF_SEQUENCE_NONE";
    // Empty by default, so "LandingSequence=" is written with nothing after it.
    std::string landingSequence;
    // Identifier, region, latitude, longitude, kind, altitude.
    std::vector<std::string> waypoints = {"KSEA, K1, N47, W122, 1, +000433.00", "K7SEA, K7, N46, W122, 2, +000000.00",
                                          "K1BTG, K1, N45, W122, 3, +000000.00", "KPDX, K1, N45, W122, 1, +000030.00"};

    std::string text() const {
        std::string t;
        // Values are appended unquoted and unescaped, so a test can write any raw text, including
        // malformed values.
        auto line = [&t](const std::string& l) { t += l + "\r\n"; };
        line("[Main]");
        line("Title=Flightwire");
        line("Description=Saved automatically");
        line("[Options]");
        line("SimSpeed=" + simSpeed);
        line("ShowStars=False");
        line("Pause=" + pause);
        line("AxisIndicator=None");
        line("[DateTimeSeason]");
        line("Hours=" + hours);
        line("Minutes=" + minutes);
        line("Seconds=" + seconds);
        line("Season=Winter");
        line("Year=2002");
        line("[GPS_Engine]");
        line("Filename=" + planName);
        line("position=0");
        line("CountWP=" + countWP);
        line("NextWP=" + nextWP);
        line("PlaneStarted=" + planeStarted);
        line("WpInfo0=0");
        line("[Slew]");
        line("Active=" + slew);
        line("BankIncrement=1");
        line("[AutoPilot.0]");
        line("MasterSwitch=" + apMaster);
        line("WingLeveler=False");
        line("[ATC_Agent.0]");
        line("AgentType=" + agentType);
        line("Callsign=" + callsign);
        line("Frequency=" + frequency);
        line("NumberofAircraft=3");
        line("[Gauges]");
        line("EngineHours=" + engineHours);
        line("[Plane.0]");
        line("Aircraft=" + aircraft);
        line("[SimVars.0]");
        line("Latitude=" + lat);
        line("Longitude=" + lon);
        line("Altitude=" + altitude);
        line("Pitch=0.000000");
        line("Bank=0.000000");
        line("Heading=" + heading);
        line("PVelBodyAxis=0.000000");
        line("ZVelBodyAxis=" + zvel);
        line("DynPres=0.000000");
        line("AGL=" + agl);
        line("SimOnGround=" + onGround);
        line("PAccBodyAxis=0.000000");
        line("[ATC_AgentManager]");
        line("NumberofAgents=" + agents);
        line("[ATC_Aircraft.0]");
        line("NumberofWaypoints=" + numWaypoints);
        line("NumTaxiRoute=" + numTaxiRoute);
        line("ClearanceFlags=0");
        line("AltCleared=" + altCleared);
        line("HdgAssigned=0");
        line("CtCur=" + ctCur);
        line("WaypointNext=1");
        line("AcState=" + acState);
        line("AcTaxi=0");
        line("TaxiRouteCurrent=" + taxiRouteCurrent);
        line("TakeoffSequence=" + takeoffSequence);
        line("LandingSequence=" + landingSequence);
        line("DepartureRequest=0");
        // Waypoints come last as Waypoint.0, Waypoint.1 and so on, in vector order; their number
        // does not follow numWaypoints or countWP, which are written as given (3 and 4 by default,
        // against four entries).
        for (std::size_t i = 0; i < waypoints.size(); ++i) line("Waypoint." + std::to_string(i) + "=" + waypoints[i]);
        return t;
    }
};

// Only type, cruise and the two identifiers vary; the title stays "KSEA to KPDX", and each
// identifier is followed by fixed coordinates and an elevation.
struct FlightPlan {
    std::string type = "IFR";
    std::string cruise = "9000";
    std::string departure = "KSEA", destination = "KPDX";
    std::string text() const {
        return "[flightplan]\r\ntitle=KSEA to KPDX\r\ndescription=Seattle to Portland\r\ntype=" + type +
               "\r\nroutetype=1\r\ncruising_altitude=" + cruise + "\r\ndeparture_id=" + departure +
               ", N47* 26.95', W122* 18.56', +000433.00\r\ndeparture_position=16R\r\ndestination_id=" + destination +
               ", N45* 35.31', W122* 35.82', +000030.00\r\n";
    }
};

// Puts the flight file, and the plan under "FLIGHTS\MYFLTS\", where the simulator keeps its plans.
inline void Install(TestApp& t, const FlightFile& flt, const FlightPlan& pln = {}) {
    t.p.files.put(kFltPath, flt.text());
    // The plan path is kPlanFolder + planName + ".PLN", so renaming the plan in FlightFile moves
    // the plan file as well.
    t.p.files.put(kPlanFolder + flt.planName + ".PLN", pln.text());
}

}  // namespace fw::test
