// The save module's stand-in: the prefix it lays down and the flight files it writes, read back with
// the client's own extraction service, so that a file the client would misread fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/text.h"
#include "flight_script.h"
#include "plan.h"
#include "prefix.h"
#include "simdata/extraction.h"
#include "test_platform.h"
#include "world.h"

namespace fs = std::filesystem;
using namespace fw::standin::sim;
using fw::simdata::ExtractAircraftCfgValue;
using fw::simdata::ExtractBetween;
using fw::text::Val;

namespace {

// Every (section, key, end marker) that the client reads from the flight file; the waypoint lines
// are checked on their own.
struct KeyRow {
    // The section header; the search starts at its first occurrence anywhere in a line.
    const char* section;
    // Matched only at the start of a line, at or after the section's line.
    const char* key;
    // Must begin the next non-blank line after the key's line.
    const char* end;
};
// Several rows chain through one another: Latitude= must be followed by Longitude, whose row in
// turn requires Altitude next, so together the rows fix the order of lines within a section.
const KeyRow kKeys[] = {
    {"[GPS_Engine]", "Filename=", "position"},
    {"[ATC_Aircraft.0]", "NumberofWaypoints=", "NumTaxiRoute"},
    {"[GPS_Engine]", "CountWP=", "NextWP"},
    {"[GPS_Engine]", "NextWP=", "PlaneStarted"},
    {"[ATC_Aircraft.0]", "LandingSequence=", "DepartureRequest"},
    {"[SimVars.0]", "Altitude=+", "Pitch"},
    {"[SimVars.0]", "Latitude=", "Longitude"},
    {"[SimVars.0]", "Longitude=", "Altitude"},
    {"[SimVars.0]", "Heading=", "PVelBodyAxis"},
    {"[SimVars.0]", "ZVelBodyAxis=", "DynPres"},
    {"[Options]", "SimSpeed=", "ShowStars"},
    {"[Slew]", "Active=", "BankIncrement"},
    {"[Gauges]", "EngineHours=", "[Plane.0]"},
    {"[ATC_AgentManager]", "NumberofAgents=", "[ATC_Aircraft.0]"},
    {"[Plane.0]", "Aircraft=", "[SimVars.0]"},
    {"[GPS_Engine]", "PlaneStarted=", "WpInfo0"},
    {"[AutoPilot.0]", "MasterSwitch=", "WingLeveler"},
    {"[Options]", "Pause=", "AxisIndicator"},
    {"[ATC_Agent.0]", "Callsign=", "Frequency"},
    {"[ATC_Aircraft.0]", "AltCleared=", "HdgAssigned"},
    {"[ATC_Agent.0]", "AgentType=", "Callsign"},
    {"[ATC_Agent.0]", "Frequency=", "NumberofAircraft"},
    {"[ATC_Aircraft.0]", "CtCur=", "WaypointNext"},
    {"[ATC_Aircraft.0]", "AcState=", "AcTaxi"},
    {"[ATC_Aircraft.0]", "TakeoffSequence=", "LandingSequence"},
    {"[SimVars.0]", "AGL=", "SimOnGround"},
    {"[ATC_Aircraft.0]", "NumTaxiRoute=", "ClearanceFlags"},
    {"[ATC_Aircraft.0]", "TaxiRouteCurrent=", "TakeoffSequence"},
    {"[DateTimeSeason]", "Hours=", "Minutes"},
    {"[DateTimeSeason]", "Minutes=", "Seconds"},
    {"[DateTimeSeason]", "Seconds=", "Season"},
    {"[SimVars.0]", "SimOnGround=", "PAccBodyAxis"},
};

// Splits on '\n' and drops one trailing '\r', so CRLF and LF text give the same lines; a final
// newline adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The line after the key's, skipping blank lines, within the file as the client searches it: the
// section's first occurrence, then the key's first occurrence after it.
std::string LineAfterKey(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
    // i only moves forward, so the key is sought only from the section's line on. A key missing
    // from its section is found in a later section if it appears there.
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find(section) == std::string::npos) ++i;
    while (i < lines.size() && lines[i].rfind(key, 0) != 0) ++i;
    // The key's own line is skipped. A missing section or key, or a key on the last non-blank
    // line, gives "(end of file)", which no end marker starts.
    for (++i; i < lines.size(); ++i) {
        if (!lines[i].empty()) return lines[i];
    }
    return "(end of file)";
}

// A position as the client reads it: "N047. 25' 53.29" after the cleaning (the degree sign a full
// stop, the closing quote gone). Returns signed degrees, or NaN when the shape is not that.
double CleanedPosition(const std::string& s) {
    // Checks the fixed shape by position: hemisphere, three degree digits, '.', ' ', two minute
    // digits, '\'', ' ', then five characters of seconds with '.' at index 12.
    if (s.size() != 15 || s[4] != '.' || s[5] != ' ' || s[8] != '\'' || s[9] != ' ' || s[12] != '.') return NAN;
    // "N047. 25' 53.29" gives 47 + 25/60 + 53.29/3600 = 47.43147.
    const double v = Val(s.substr(1, 3)) + Val(s.substr(6, 2)) / 60 + Val(s.substr(10, 5)) / 3600;
    // Only S and W make the value negative.
    return (s[0] == 'S' || s[0] == 'W') ? -v : v;
}

// Binary mode keeps CR bytes. A missing file reads as an empty string, which the plan check tests
// for.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A route whose plan cannot be built is reported by name.
FlightPlan PlanOf(const RouteDef& r) {
    auto p = PlanFromRoute(r);
    EXPECT_TRUE(p.has_value()) << r.name;
    return *p;
}

// Each test gets its own App on test doubles plus a real folder on disk.
struct SaveModuleTest : ::testing::Test {
    fw::test::TestApp t;
    fw::App& app = t.app;
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep the folders of parallel runs and of different tests
        // apart. Anything left over from an earlier run is removed first.
        dir = fs::temp_directory_path() / ("fw-savemodule-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One value of the working text by the client's markers.
    std::string Get(const std::string& text, const std::string& s1, const std::string& s2, const std::string& s3) {
        // ExtractBetween reads the App's working text, so each call replaces it with the text to
        // be searched.
        app.wt.txtResults = text;
        return ExtractBetween(app, s1, s2, s3);
    }
};

TEST_F(SaveModuleTest, InstallMakesAPrefixWithTheRegistryEntryAndTheSimulatorFolders) {
    // A registry that already holds other keys and an older entry of the simulator's.
    std::ofstream(dir / "system.reg") << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                                         "#arch=win32\n\n[Software\\\\Other] 1\n\"Keep\"=\"me\"\n\n"
                                         "[Software\\\\Microsoft\\\\DirectPlay\\\\Applications\\\\Flight Simulator "
                                         "2002] 1\n\"Path\"=\"D:\\\\Old\"\n";
    // Install writes to the real folder on disk, not to MemoryFiles.
    const InstallResult r = Install(dir);

    const std::string reg = ReadFile(dir / "system.reg");
    // The registry header must still open the file.
    EXPECT_EQ(reg.rfind("WINE REGISTRY Version 2\n", 0), 0u);
    EXPECT_NE(reg.find("\n[Software\\\\Microsoft\\\\DirectPlay\\\\Applications\\\\Flight Simulator 2002] "),
              std::string::npos);
    // The simulator key's Path now holds the default folder. The old value is gone, while
    // unrelated keys survive.
    EXPECT_NE(reg.find("\n\"Path\"=\"C:\\\\Program Files\\\\Microsoft Games\\\\FS2002\"\n"), std::string::npos);
    EXPECT_EQ(reg.find("D:\\\\Old"), std::string::npos) << "the old entry is replaced";
    EXPECT_NE(reg.find("[Software\\\\Other] 1\n\"Keep\"=\"me\""), std::string::npos) << "other keys stay";
    EXPECT_EQ(ReadFsFolderValue(dir), std::optional<std::string>(kDefaultFsFolder));

#ifndef _WIN32  // Wine's link to the drive's folder; Windows has its own drives
    EXPECT_TRUE(fs::is_symlink(dir / "dosdevices" / "c:"));
    EXPECT_EQ(fs::read_symlink(dir / "dosdevices" / "c:"), fs::path("..") / "drive_c");
#endif
    const fs::path fsFolder = FsFolderOf(dir);
    // Compared with equivalent because two spellings can name the same folder.
    EXPECT_TRUE(fs::equivalent(fsFolder, r.fsFolder));
    // The client asks for lower-case names; the folders are spelt as a Windows install spells them.
    EXPECT_TRUE(fs::is_directory(Resolve(fsFolder, "modules")));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fsFolder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count(names.begin(), names.end(), "modules"), 0);

    // Each flight plan as the client reads it.
    for (const auto& route : BuiltInRoutes()) {
        // Each route's plan file must exist under flights\myflts and be non-empty, with the route
        // name as its file name.
        const std::string pln = ReadFile(Resolve(fsFolder, "flights\\myflts\\" + route.name + ".PLN"));
        ASSERT_FALSE(pln.empty()) << route.name;
        // Departure and destination must be the route's first and last idents.
        EXPECT_EQ(Get(pln, "departure", "_id=", ","), route.idents.front()) << route.name;
        EXPECT_EQ(Get(pln, "destination", "_id=", ","), route.idents.back()) << route.name;
        EXPECT_EQ(Get(pln, "title", "type=", "routetype"), route.type) << route.name;
        EXPECT_EQ(Val(Get(pln, "title", "cruising_altitude=", "departure_id")), route.cruiseAltFt) << route.name;
        // The plan must also parse whole, with one waypoint for each route ident.
        const auto plan = ParsePlan(pln, route.name);
        ASSERT_TRUE(plan) << route.name;
        EXPECT_EQ(plan->waypoints.size(), route.idents.size()) << route.name;
    }

    // Each titled section of each aircraft.cfg as the client reads it.
    int aircraftFolders = 0;
    // Only folders holding an aircraft.cfg are counted, so a missing aircraft lowers the count.
    for (const auto& e : fs::directory_iterator(Resolve(fsFolder, "aircraft"))) {
        if (fs::exists(Resolve(e.path(), "aircraft.cfg"))) ++aircraftFolders;
    }
    EXPECT_EQ(aircraftFolders, static_cast<int>(BuiltInAircraft().size()));
    for (const auto& a : BuiltInAircraft()) {
        app.wt.txtAircraftCFG = ReadFile(Resolve(fsFolder, "aircraft\\" + a.folder + "\\aircraft.cfg"));
        // n counts every variant, skipped ones included, so variant n is always read from section
        // [fltsim.n].
        for (std::size_t n = 0; n < a.variants.size(); ++n) {
            const auto& v = a.variants[n];
            const std::string section = "[fltsim." + std::to_string(n) + "]";
            if (!v.hasTitle || !v.installed) continue;
            EXPECT_EQ(ExtractAircraftCfgValue(app, section, "title=", "VBCRLF"), v.title);
            EXPECT_EQ(ExtractAircraftCfgValue(app, section, "atc_airline=", "VBCRLF"), v.airline) << v.title;
            EXPECT_EQ(ExtractAircraftCfgValue(app, section, "atc_flight_number=", "VBCRLF"), v.flightNumber) << v.title;
            // The key is given without '=', so whatever lies between it and the value is read too.
            // The '=' is removed before Val reads the number.
            EXPECT_EQ(Val(fw::text::Replace(ExtractAircraftCfgValue(app, section, "cruise_speed", "VBCRLF"), "=", "")),
                      a.cruiseSpeedKt);
        }
    }
    // A section without a title ends the search in its file; the Skyvale DC-3 that the return plan
    // flies is in no aircraft.cfg at all.
    app.wt.txtAircraftCFG = ReadFile(Resolve(fsFolder, "aircraft\\dc3\\aircraft.cfg"));
    // Section [fltsim.1] of the dc3 file has no title, so the client reads an empty one.
    EXPECT_EQ(ExtractAircraftCfgValue(app, "[fltsim.1]", "title=", "VBCRLF"), "");
    // No file below aircraft, at any depth, may contain that title.
    for (const auto& e : fs::recursive_directory_iterator(Resolve(fsFolder, "aircraft"))) {
        EXPECT_EQ(ReadFile(e.path()).find("Skyvale Heritage"), std::string::npos) << e.path();
    }
}

TEST_F(SaveModuleTest, EveryKeyTheClientReadsIsFollowedByItsEndMarker) {
    for (const auto& route : BuiltInRoutes()) {
        FlightScript script(PlanOf(route), 7);
        for (int stage = 1; stage <= 10; ++stage) {
            // Each stage is entered and then advanced one step, so the file checked is one written
            // within the stage, not just at its start.
            script.jumpTo(static_cast<Stage>(stage));
            script.advance(1);
            const std::string flt = script.flightFile();
            const auto lines = Lines(flt);
            for (const auto& k : kKeys) {
                const std::string next = LineAfterKey(lines, k.section, k.key);
                EXPECT_EQ(next.rfind(k.end, 0), 0u)
                    << route.name << " stage " << stage << ": " << k.key << " is followed by " << next;
            }
            // Every waypoint of the plan, cut at its comma, with its kind in the fifth field.
            const auto& wps = script.plan().waypoints;
            for (std::size_t i = 0; i < wps.size(); ++i) {
                // Takes the text after "Waypoint.i=" up to the first comma; it only has to contain
                // the ident.
                const std::string id = Get(flt, "[ATC_Aircraft.0]", "Waypoint." + std::to_string(i) + "=", ",");
                ASSERT_FALSE(id.empty()) << route.name << " waypoint " << i;
                EXPECT_NE(id.find(wps[i].ident), std::string::npos) << id;
                // The kind maps by its position in "AIVN" plus one: A→1, I→2, V→3, N→4, and U is
                // expected as 8. A 'V' waypoint must therefore read 3.
                const int expected = std::string("AIVN").find(wps[i].kind) + 1;
                EXPECT_EQ(Val(Get(flt, "GET-WAYPOINT-TYPE", id, ",")), wps[i].kind == 'U' ? 8 : expected)
                    << route.name << " " << id;
            }
        }
    }
}

// Flies every plan in virtual time, reading each version of the file as the client would at its
// 12-second ticks with the time compressed thirtyfold.
TEST_F(SaveModuleTest, ScriptedFlightReadsBackAsScriptedFromGateToGate) {
    for (const auto& route : BuiltInRoutes()) {
        const FlightPlan plan = PlanOf(route);
        FlightScript script(plan, 3);
        const bool ifr = route.type == "IFR";
        std::vector<int> stages;
        int lastNextWp = 0, lastTaxi = -1;
        bool sawHoldingShort = false, sawLandingSequence = false, sawCruiseLevel = false;
        long long lastClock = -1;
        double lastFlight = 0;
        // Stops after 2000 ticks, or once the script has arrived with stage 10 recorded. At 12
        // seconds thirtyfold, 2000 ticks allow 720000 simulated seconds, or 200 hours.
        for (int tick = 0; tick < 2000 && !(script.arrived() && stages.back() == 10); ++tick) {
            const FlightState s = script.state();
            const std::string flt = script.flightFile();
            const std::string at = route.name + " at " + StageName(s.stage);
            // A stage is appended only when it differs from the last one, so stages records each
            // stage once per entry, in order.
            if (stages.empty() || stages.back() != static_cast<int>(s.stage))
                stages.push_back(static_cast<int>(s.stage));

            // Each value read through the client's markers must equal the script's own state at
            // this tick.
            EXPECT_EQ(Get(flt, "[ATC_Aircraft.0]", "AcState=", "AcTaxi"), "ACSTATE_" + s.acState) << at;
            // Positions are cleaned to degrees and must agree within 1e-4 degree, about 0.36
            // arc-seconds.
            EXPECT_NEAR(CleanedPosition(Get(flt, "[SimVars.0]", "Latitude=", "Longitude")), s.pos.lat, 1e-4) << at;
            EXPECT_NEAR(CleanedPosition(Get(flt, "[SimVars.0]", "Longitude=", "Altitude")), s.pos.lon, 1e-4) << at;
            EXPECT_NEAR(Val(Get(flt, "[SimVars.0]", "Altitude=+", "Pitch")), s.altFt, 0.01) << at;
            EXPECT_NEAR(Val(Get(flt, "[SimVars.0]", "AGL=", "SimOnGround")), s.aglFt, 0.01) << at;
            EXPECT_NEAR(Val(Get(flt, "[SimVars.0]", "Heading=", "PVelBodyAxis")), s.headingTrue, 0.01) << at;
            // The file's speed divided by kFeetPerSecondPerKnot must give the state's knots.
            EXPECT_NEAR(Val(Get(flt, "[SimVars.0]", "ZVelBodyAxis=", "DynPres")) / kFeetPerSecondPerKnot,
                        s.groundSpeedKt, 0.01)
                << at;
            EXPECT_EQ(Val(Get(flt, "[ATC_Aircraft.0]", "AltCleared=", "HdgAssigned")), s.altCleared) << at;
            // On the ground is written "TRUE"; otherwise "False", in that mixed case.
            EXPECT_EQ(Get(flt, "[SimVars.0]", "SimOnGround=", "PAccBodyAxis"), s.onGround ? "TRUE" : "False") << at;
            EXPECT_EQ(Get(flt, "[Plane.0]", "Aircraft=", "[SimVars.0]"), route.aircraftTitle) << at;
            EXPECT_EQ(Get(flt, "[GPS_Engine]", "Filename=", "position"), route.name) << at;

            // The clock moves with the simulated time, the route position only forwards.
            const long long clock =
                static_cast<long long>(Val(Get(flt, "[DateTimeSeason]", "Hours=", "Minutes"))) * 3600 +
                static_cast<long long>(Val(Get(flt, "[DateTimeSeason]", "Minutes=", "Seconds"))) * 60 +
                static_cast<long long>(Val(Get(flt, "[DateTimeSeason]", "Seconds=", "Season")));
            if (lastClock >= 0) {
                // Brought into 0..86399 so that passing midnight counts forward: from 86390 to 20
                // gives (20 − 86390) mod 86400 = 30 seconds.
                const long long moved = ((clock - lastClock) % 86400 + 86400) % 86400;
                // Must match, within one second, the script's flight seconds since the last tick.
                EXPECT_NEAR(static_cast<double>(moved), script.flightSeconds() - lastFlight, 1.0) << at;
            }
            lastClock = clock;
            lastFlight = script.flightSeconds();
            const int nextWp = static_cast<int>(Val(Get(flt, "[GPS_Engine]", "NextWP=", "PlaneStarted")));
            // NextWP must never go backwards.
            EXPECT_GE(nextWp, lastNextWp) << at;
            lastNextWp = nextWp;

            switch (s.stage) {
                case Stage::Boarding:
                case Stage::AtGate:
                    EXPECT_EQ(s.groundSpeedKt, 0) << at;
                    EXPECT_TRUE(s.onGround) << at;
                    break;
                case Stage::TaxiOut: {
                    const int nt =
                        static_cast<int>(Val(Get(flt, "[ATC_Aircraft.0]", "NumTaxiRoute=", "ClearanceFlags")));
                    const int tc =
                        static_cast<int>(Val(Get(flt, "[ATC_Aircraft.0]", "TaxiRouteCurrent=", "TakeoffSequence")));
                    // The taxi route is non-empty, its current index is inside it, and that index
                    // never decreases across taxi-out ticks; lastTaxi starts at -1.
                    EXPECT_GT(nt, 0) << at;
                    EXPECT_LT(tc, nt) << at;
                    EXPECT_GE(tc, lastTaxi) << at;
                    lastTaxi = tc;
                    break;
                }
                case Stage::Takeoff:
                    // Holding short needs to show at only one takeoff tick; it is checked after
                    // the loop.
                    sawHoldingShort |= Get(flt, "[ATC_Aircraft.0]", "TakeoffSequence=", "LandingSequence") ==
                                       "TAKEOFF_SEQUENCE_REQUEST_CLEARANCE";
                    break;
                case Stage::Cruise:
                    // Cruise level counts when any cruise tick is within 1 ft of the plan's
                    // altitude. The clearance must be the cruise altitude under IFR and 0
                    // otherwise.
                    sawCruiseLevel |= std::fabs(s.altFt - static_cast<double>(plan.cruiseAltFt)) < 1;
                    EXPECT_EQ(s.altCleared, ifr ? plan.cruiseAltFt : 0) << at;
                    break;
                case Stage::Approach:
                    // Any non-empty landing sequence during the approach counts.
                    sawLandingSequence |= !Get(flt, "[ATC_Aircraft.0]", "LandingSequence=", "DepartureRequest").empty();
                    break;
                case Stage::TaxiIn:
                    EXPECT_TRUE(s.onGround) << at;
                    break;
                // Every stage not named above must be in the air, with a positive height above
                // ground.
                default:
                    EXPECT_FALSE(s.onGround) << at;
                    EXPECT_GT(s.aglFt, 0) << at;
                    break;
            }
            script.advanceCompressed(12, 30, 30);
        }
        // Exactly stages 1 to 10, each entered once and in order.
        EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << route.name;
        EXPECT_TRUE(sawHoldingShort) << route.name;
        EXPECT_TRUE(sawCruiseLevel) << route.name;
        EXPECT_TRUE(sawLandingSequence) << route.name;
        // From one gate to the other along the route.
        const FlightState end = script.state();
        // The end state lies within 3 nm of the last waypoint, has that waypoint as next, and sits
        // at its altitude.
        EXPECT_LT(DistanceNm(end.pos, plan.waypoints.back().pos), 3) << route.name;
        EXPECT_EQ(end.nextWp, static_cast<int>(plan.waypoints.size()) - 1) << route.name;
        EXPECT_NEAR(end.altFt, plan.waypoints.back().altFt, 0.01) << route.name;
    }
}

TEST_F(SaveModuleTest, EachStageLastsSeveralTicksWhenTimeIsCompressed) {
    FlightScript script(PlanOf(*FindRoute("KSEA to KJFK")), 1);
    // Indexed by stage number; index 0 is unused and stage 10 is never counted, because the loop
    // ends on arrival.
    int ticks[11] = {};
    while (!script.arrived()) {
        ++ticks[static_cast<int>(script.stage())];
        // At a 500-fold compression, each stage must still last at least two of the client's
        // 12-second ticks.
        script.advanceCompressed(12, 500, 30);
    }
    for (int s = 1; s <= 9; ++s) EXPECT_GE(ticks[s], 2) << StageName(static_cast<Stage>(s));
    // Index 6 is the stage the message calls the cruise.
    EXPECT_LT(ticks[6], 40) << "the five-hour cruise passes in minutes";
}

TEST_F(SaveModuleTest, PauseSlewSimRateAndFrozenClockShowInTheFile) {
    FlightScript script(PlanOf(*FindRoute("KSEA to KSFO")), 1);
    script.jumpTo(Stage::Cruise);
    script.advance(60);
    auto clockOf = [this](const std::string& flt) {
        return Get(flt, "[DateTimeSeason]", "Hours=", "Minutes") + ":" +
               Get(flt, "[DateTimeSeason]", "Minutes=", "Seconds") + ":" +
               Get(flt, "[DateTimeSeason]", "Seconds=", "Season");
    };
    const std::string before = script.flightFile();

    // setControls replaces every control: fields not named go back to their defaults, which is why
    // Pause reads False after freezeClock.
    script.setControls({.pause = true});
    script.advance(120);
    const std::string paused = script.flightFile();
    EXPECT_EQ(Get(paused, "[Options]", "Pause=", "AxisIndicator"), "TRUE");
    // While paused, neither the clock nor the position moves.
    EXPECT_EQ(clockOf(paused), clockOf(before));
    EXPECT_EQ(Get(paused, "[SimVars.0]", "Latitude=", "Longitude"),
              Get(before, "[SimVars.0]", "Latitude=", "Longitude"));

    script.setControls({.freezeClock = true});
    script.advance(120);
    const std::string frozen = script.flightFile();
    EXPECT_EQ(Get(frozen, "[Options]", "Pause=", "AxisIndicator"), "False");
    // Compared with the file from before the pause, since neither the pause nor the frozen clock
    // has moved it.
    EXPECT_EQ(clockOf(frozen), clockOf(before)) << "the clock stands";
    EXPECT_NE(Get(frozen, "[SimVars.0]", "Latitude=", "Longitude"),
              Get(before, "[SimVars.0]", "Latitude=", "Longitude"))
        << "while the aircraft flies on";

    script.setControls({.slew = true, .simRate = 2});
    const double flown = script.state().distanceNm;
    script.advance(60);
    const std::string fast = script.flightFile();
    EXPECT_EQ(Get(fast, "[Slew]", "Active=", "BankIncrement"), "TRUE");
    EXPECT_EQ(Get(fast, "[Options]", "SimSpeed=", "ShowStars"), "2");
    // 60 seconds at twice the rate is 120 seconds of flight, and at 430 kt that is 430 × 120 /
    // 3600 = 14.33 nm.
    EXPECT_NEAR(script.state().distanceNm - flown, 2 * 60 * 430 / 3600.0, 0.01) << "two minutes of cruise";
    // The clock runs again because freezeClock is now off.
    EXPECT_NE(clockOf(fast), clockOf(before));
}

TEST_F(SaveModuleTest, WriterReplacesTheFileWholeExceptEveryNthVersionLeftCutShort) {
    const fs::path file = Resolve(dir, "Flights\\MyFlts\\Flightwire.FLT");
    // With 3 here, every third version comes out cut short, so versions 3 and 6 of the six.
    FlightFileWriter writer(file, 3, 5);
    FlightScript script(PlanOf(BuiltInRoutes().front()), 1);
    for (int i = 1; i <= 6; ++i) {
        script.advance(30);
        const std::string text = script.flightFile();
        // write returns whether this version was left cut short.
        const bool cut = writer.write(text);
        const std::string onDisk = ReadFile(file);
        EXPECT_EQ(cut, i % 3 == 0) << i;
        if (cut) {
            EXPECT_LT(onDisk.size(), text.size()) << i;
            EXPECT_GT(onDisk.size(), 0u) << i;
            // A cut version must be a non-empty, strictly shorter prefix of the text, as a
            // half-finished write would leave.
            EXPECT_EQ(text.compare(0, onDisk.size(), onDisk), 0) << "a prefix of the version " << i;
        } else {
            EXPECT_EQ(onDisk, text) << i;
        }
    }
    int entries = 0;
    // After six writes the folder must hold only the flight file.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file left behind";
}

}  // namespace
