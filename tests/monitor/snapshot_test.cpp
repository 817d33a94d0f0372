// The flight snapshot and the flight plan pick-up, read from a realistic flight file and plan.
#include "monitor/snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "flight_fixture.h"
#include "monitor/flightplan.h"
#include "simdata/loading.h"

namespace fw::monitor {
namespace {

using test::FlightFile;
using test::FlightPlan;

// Installs a flight file and plan into the test app and runs a tick's reading steps. tick is reset
// on every Read, while app state carries over between reads.
struct SnapshotTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    TickData tick;

    // Steps 4 to 9 of a tick: plan, flight file again, reset, snapshot.
    bool Read(const FlightFile& flt, const FlightPlan& pln = {}) {
        test::Install(t, flt, pln);
        tick = TickData{};
        // Without a plan the flight file is not loaded again and the snapshot is not read, so Read
        // returns false early.
        if (!PickUpFlightPlan(app)) return false;
        simdata::LoadFlightFile(app);
        // The snapshot is reset before it is read. latitudeDeg still survives a file without a
        // position, as PositionSurvivesAFileWithoutOne shows.
        ResetSnapshot(app);
        ReadSnapshot(app, tick);
        return true;
    }
};

TEST_F(SnapshotTest, ReadsEveryValueOfARealisticFile) {
    FlightFile f;
    f.zvel = "250.000000";
    // An agl of 0.4 rounds to 0 in the tick.
    f.agl = "0.400000";
    ASSERT_TRUE(Read(f));
    // The plan was found only with the FLIGHTS\MYFLTS folder in front, so plan.file keeps that
    // prefix.
    EXPECT_EQ(app.plan.file, "FLIGHTS\\MYFLTS\\IFR Seattle to Portland.PLN");
    EXPECT_EQ(app.snapshot.origin, "KSEA");
    EXPECT_EQ(app.snapshot.destination, "KPDX");
    EXPECT_EQ(app.plan.routeType, "IFR");
    EXPECT_EQ(app.plan.cruiseAltitudeFt, 9000);
    EXPECT_EQ(app.snapshot.lastWaypointIndex, 3);
    // The indexes come from the file's GPS values, and the next waypoint's label is built as
    // LabelWaypoint does.
    EXPECT_EQ(app.snapshot.nextWaypointIndex, 1);
    EXPECT_EQ(app.snapshot.nextWaypoint, "SEA [Intersection]");
    EXPECT_EQ(app.snapshot.altitudeFt, 434);  // 433.5 shown as "00434"
    EXPECT_EQ(app.snapshot.latitudeText, "N047.25.53.29");
    EXPECT_EQ(app.snapshot.longitudeText, "W122.18.32.00");
    EXPECT_NEAR(app.snapshot.latitudeDeg, 47.4314, 1e-9);
    EXPECT_NEAR(app.snapshot.longitudeDeg, -122.3089, 1e-9);
    EXPECT_DOUBLE_EQ(app.snapshot.trueHeadingDeg, 100.0);
    EXPECT_EQ(app.snapshot.groundSpeedKt, 149);  // 250 ft/s / 1.68256496
    EXPECT_EQ(app.snapshot.simRate, 1);
    EXPECT_FALSE(app.snapshot.slewing);
    EXPECT_FLOAT_EQ(app.snapshot.engineHours, 12.3f);
    EXPECT_TRUE(app.atc.underControl);
    EXPECT_EQ(app.snapshot.aircraftTitle, "Boeing 737-400");
    // The title is also copied into the identity as the last aircraft title.
    EXPECT_EQ(app.identity.lastAircraftTitle, "Boeing 737-400");
    EXPECT_TRUE(app.snapshot.engineRunning);
    EXPECT_FALSE(app.snapshot.autopilotOn);
    EXPECT_FALSE(app.snapshot.paused);
    EXPECT_EQ(app.atc.callsign, "Seattle Ground");
    EXPECT_EQ(app.atc.clearedAltitudeFt, 0);
    EXPECT_EQ(app.atc.agentType, "GROUND");
    EXPECT_FLOAT_EQ(app.atc.frequencyMHz, 121.8f);
    EXPECT_EQ(app.atc.clearance, "TAXI");
    EXPECT_EQ(app.atc.state, "TAXIING_OUT");
    EXPECT_EQ(app.snapshot.simTime, "10:25");
    EXPECT_EQ(app.snapshot.simClock, "10:25:30");
    // The tick values come from this read alone: agl, taxi route length and position, and the
    // on-ground flag.
    EXPECT_EQ(tick.agl, 0);
    ASSERT_TRUE(tick.taxiRouteLength.has_value());
    EXPECT_DOUBLE_EQ(*tick.taxiRouteLength, 12.0);
    EXPECT_EQ(tick.taxiRoutePosition, 5);
    EXPECT_TRUE(tick.onGroundInFile);
}

// ConvertPosition drops the spaces and turns the minute mark into a full stop. When the text is
// incomplete it returns false and leaves value untouched.
TEST_F(SnapshotTest, PositionConversion) {
    const struct {
        const char* extracted;  // as the extraction service returns it (degree sign already a full stop)
        char hemisphere;
        const char* text;
        double value;
    } cases[] = {
        {"N047. 25' 53.29", 'N', "N047.25.53.29", 47.4314},  // seconds read as 53.2
        {"S033. 56' 46.00", 'N', "S033.56.46.00", -33.9461},
        {"W122. 18' 32.00", 'E', "W122.18.32.00", -122.3089},
        {"E151. 12' 36.50", 'E', "E151.12.36.50", 151.2101},
        {"N47. 25' 53.29", 'N', "N47.25.53.29", 47.4314},  // any number of degree digits
        {"N000. 00' 00.00", 'N', "N000.00.00.00", 0.0},
    };
    // The sign follows the letter in the text, so the S and W rows come out negative although the
    // argument says N or E. For example, 33 + 56/60 + 46/3600 = 33.94611 is rounded to 33.9461 and
    // negated.
    for (const auto& c : cases) {
        std::string text;
        // Preset to 99 so the zero row shows the value really is written.
        double value = 99;
        EXPECT_TRUE(ConvertPosition(c.extracted, c.hemisphere, text, value)) << c.extracted;
        EXPECT_EQ(text, c.text);
        EXPECT_NEAR(value, c.value, 1e-9) << c.extracted;
    }
    // A half-written value: the text is kept, the previous position stays.
    std::string text;
    double value = 12.5;
    // With only degrees and minutes, the cleaned text is still returned but the conversion fails.
    EXPECT_FALSE(ConvertPosition("N047. 25", 'N', text, value));
    EXPECT_EQ(text, "N047.25");
    EXPECT_DOUBLE_EQ(value, 12.5);
}

TEST_F(SnapshotTest, PositionSurvivesAFileWithoutOne) {
    // The first read sets a position. The second, with empty position values, clears the text but
    // keeps latitudeDeg from before.
    ASSERT_TRUE(Read(FlightFile{}));
    FlightFile f;
    f.lat = "";
    f.lon = "";
    ASSERT_TRUE(Read(f));
    EXPECT_NEAR(app.snapshot.latitudeDeg, 47.4314, 1e-9);
    EXPECT_EQ(app.snapshot.latitudeText, "");
}

// Feet per second are divided by one of three values: below 600, 600 to 700 inclusive, and above
// 700. The result is rounded to the nearest knot, so 599.9 / 1.68256496 = 356.5 gives 357 and
// 700.1 / 1.6567126 = 422.6 gives 423.
TEST_F(SnapshotTest, GroundSpeedDivisorBands) {
    const struct {
        double fps;
        int knots;
    } cases[] = {
        {599.9, 357},  // / 1.68256496
        {600.0, 360},  // / 1.667767
        {700.0, 420},  // / 1.667767
        {700.1, 423},  // / 1.6567126
        {0.0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GroundSpeedKnots(c.fps), c.knots) << c.fps;
}

TEST_F(SnapshotTest, NumbersAndTheirRoundings) {
    FlightFile f;
    f.altitude = "-000010.500000";  // no "+": not found
    // The frequency digits are divided by 10000, so 1187500 gives 118.75 MHz.
    f.frequency = "1187500";
    // Engine hours are rounded to one decimal, so 0.05 reads as 0.1.
    f.engineHours = "0.05";
    f.simSpeed = "2.000000";
    f.slew = "True";
    f.apMaster = "True";
    // An agl of 1234.5 rounds up to 1235.
    f.agl = "1234.500000";
    ASSERT_TRUE(Read(f));
    EXPECT_EQ(app.snapshot.altitudeFt, 0);
    EXPECT_FLOAT_EQ(app.atc.frequencyMHz, 118.75f);
    EXPECT_FLOAT_EQ(app.snapshot.engineHours, 0.1f);
    EXPECT_EQ(app.snapshot.simRate, 2);
    EXPECT_TRUE(app.snapshot.slewing);
    EXPECT_TRUE(app.snapshot.autopilotOn);
    EXPECT_EQ(tick.agl, 1235);
}

// Names fall to N/A and the clearance to empty. taxiRouteLength is left unset rather than 0, so a
// missing route can be told apart from a zero one.
TEST_F(SnapshotTest, MissingValuesGiveTheirDefaults) {
    FlightFile f;
    f.callsign = "";
    f.agentType = "";
    f.acState = "";
    f.ctCur = "";
    f.numTaxiRoute = "";
    f.taxiRouteCurrent = "";
    f.onGround = "";
    f.planeStarted = "";
    ASSERT_TRUE(Read(f));
    EXPECT_EQ(app.atc.callsign, "N/A");
    EXPECT_EQ(app.atc.agentType, "N/A");
    EXPECT_EQ(app.atc.state, "N/A");
    EXPECT_EQ(app.atc.clearance, "");
    EXPECT_FALSE(tick.taxiRouteLength.has_value());
    EXPECT_EQ(tick.taxiRoutePosition, 0);
    EXPECT_FALSE(tick.onGroundInFile);
    EXPECT_FALSE(app.snapshot.engineRunning);
}

// A taxiing-out state together with a takeoff clearance request is reported as holding short, and
// lastState records the same.
TEST_F(SnapshotTest, WaitingForTakeoffClearanceIsHoldingShort) {
    FlightFile f;
    f.acState = "ACSTATE_TAXIING_OUT";
    f.takeoffSequence = "TAKEOFF_SEQUENCE_REQUEST_CLEARANCE";
    ASSERT_TRUE(Read(f));
    EXPECT_EQ(app.atc.state, "HOLDING_SHORT_FOR_TAKEOFF");
    EXPECT_EQ(app.atc.lastState, "HOLDING_SHORT_FOR_TAKEOFF");
}

TEST_F(SnapshotTest, SimulatorClock) {
    const struct {
        const char *hours, *minutes, *seconds, *time, *clock;
    } cases[] = {
        {"9", "5", "7", "09:05", "09:05:07"},
        {"10", "", "30", "N/A", "N/A:30"},  // minutes missing
        {"10", "25", "", "10:25", "N/A"},
        {"", "25", "30", "N/A", "N/A"},
    };
    // Hours and minutes are padded to two digits. A missing minute makes simTime N/A and carries
    // that N/A into simClock as N/A:30. A missing hour or second makes simClock N/A.
    for (const auto& c : cases) {
        FlightFile f;
        f.hours = c.hours;
        f.minutes = c.minutes;
        f.seconds = c.seconds;
        ASSERT_TRUE(Read(f));
        EXPECT_EQ(app.snapshot.simTime, c.time) << c.hours << ":" << c.minutes << ":" << c.seconds;
        EXPECT_EQ(app.snapshot.simClock, c.clock) << c.hours << ":" << c.minutes << ":" << c.seconds;
    }
}

// ticksClockStill counts reads whose clock equals the previous one. paused turns true on the fifth
// such read, and it clears with the count back at 0 once the seconds change.
TEST_F(SnapshotTest, FrozenClockCountsAsPausedFromTheFifthUnchangedTick) {
    FlightFile f;
    ASSERT_TRUE(Read(f));  // a new clock
    for (int unchanged = 1; unchanged <= 4; ++unchanged) {
        ASSERT_TRUE(Read(f));
        EXPECT_FALSE(app.snapshot.paused) << unchanged;
    }
    ASSERT_TRUE(Read(f));
    EXPECT_TRUE(app.snapshot.paused);
    ASSERT_TRUE(Read(f));
    EXPECT_TRUE(app.snapshot.paused);
    f.seconds = "42";
    ASSERT_TRUE(Read(f));
    EXPECT_FALSE(app.snapshot.paused);
    EXPECT_EQ(app.snapshot.ticksClockStill, 0);
}

// With no agents and no callsign, the special ATC name becomes the callsign and sets ATC control,
// in a taxiing state or with no state at all. Handoff and contact states, or the NONE setting,
// leave control off and the callsign N/A.
TEST_F(SnapshotTest, SpecialAtcStandsInForTheSimulatorsAtc) {
    const struct {
        const char* special;
        const char* acState;
        bool atc;
        const char* callsign;
    } cases[] = {
        {"VATSIM", "ACSTATE_TAXIING_OUT", true, "VATSIM"},
        {"Other-ATC", "", true, "Other-ATC"},  // no ATC state at all: "N/A"
        {"VATSIM", "ACSTATE_AGENT_HANDOFF", false, "N/A"},
        {"VATSIM", "ACSTATE_AGENT_CONTACT", false, "N/A"},
        {"NONE", "ACSTATE_TAXIING_OUT", false, "N/A"},
    };
    for (const auto& c : cases) {
        app.preferences.specialAtc = c.special;
        FlightFile f;
        f.agents = "0";
        f.callsign = "";
        f.acState = c.acState;
        ASSERT_TRUE(Read(f));
        EXPECT_EQ(app.atc.underControl, c.atc) << c.special << " " << c.acState;
        EXPECT_EQ(app.atc.callsign, c.callsign) << c.special << " " << c.acState;
    }
    // The simulator's own controller keeps its callsign.
    app.preferences.specialAtc = "VATSIM";
    ASSERT_TRUE(Read(FlightFile{}));
    EXPECT_EQ(app.atc.callsign, "Seattle Ground");
}

// The plan name is tried first as given under the simulator folder, then under FLIGHTS\MYFLTS.
// plan.file keeps whichever relative name was found.
TEST_F(SnapshotTest, PlanIsFoundUnderTheFlightsFolderOnTheSecondAttempt) {
    ASSERT_TRUE(Read(FlightFile{}));
    const auto& reads = t.p.files.reads;
    // The first path is read even though only the second one holds the plan.
    EXPECT_NE(std::find(reads.begin(), reads.end(), "C:\\FS2002\\IFR Seattle to Portland.PLN"), reads.end());
    EXPECT_EQ(app.plan.file, "FLIGHTS\\MYFLTS\\IFR Seattle to Portland.PLN");

    // Found under its own name: no second attempt.
    FlightFile f;
    t.p.files.put("C:\\FS2002\\IFR Seattle to Portland.PLN", FlightPlan{}.text());
    ASSERT_TRUE(Read(f));
    EXPECT_EQ(app.plan.file, "IFR Seattle to Portland.PLN");
}

// Each way of not finding a plan makes PickUpFlightPlan return false and leaves plan.file empty.
TEST_F(SnapshotTest, NoFlightPlan) {
    // No name in the flight file.
    FlightFile f;
    f.planName = "";
    EXPECT_FALSE(Read(f));
    EXPECT_EQ(app.plan.file, "");

    // A name under neither folder.
    t.p.files.files.clear();
    t.p.files.put(test::kFltPath, FlightFile{}.text());
    EXPECT_FALSE(PickUpFlightPlan(app));
    EXPECT_EQ(app.plan.file, "");

    // A name that has the folder already: one attempt only.
    f.planName = "FLIGHTS\\MYFLTS\\Gone";
    t.p.files.put(test::kFltPath, f.text());
    t.p.files.reads.clear();
    EXPECT_FALSE(PickUpFlightPlan(app));
    // A name already under FLIGHTS\MYFLTS gets .PLN added and is read once, and no other .PLN path
    // is tried.
    EXPECT_EQ(std::count(t.p.files.reads.begin(), t.p.files.reads.end(), "C:\\FS2002\\FLIGHTS\\MYFLTS\\Gone.PLN"), 1);
    EXPECT_EQ(std::count_if(t.p.files.reads.begin(), t.p.files.reads.end(),
                            [](const std::string& p) { return p.ends_with(".PLN"); }),
              1);
}

// Missing airports read N/A in the plan and in the snapshot's origin and destination.
TEST_F(SnapshotTest, PlanWithoutAirportsOrType) {
    FlightPlan pln;
    pln.departure = "";
    pln.destination = "";
    ASSERT_TRUE(Read(FlightFile{}, pln));
    EXPECT_EQ(app.plan.departure, "N/A");
    EXPECT_EQ(app.snapshot.origin, "N/A");
    EXPECT_EQ(app.snapshot.destination, "N/A");
}

// The kind number chooses the bracket: 1 Airport, 2 Intersection, 3 VOR and 4 NDB. Kind 8 shows
// the landing sequence, or ATC CONTROLLED APPROACH when there is none. The other kinds show the id
// alone.
TEST_F(SnapshotTest, WaypointKinds) {
    const struct {
        const char* id;
        int kind;
        const char* landing;
        const char* label;
    } cases[] = {
        {"K7SEA", 2, "", "SEA [Intersection]"},
        {"K7SEA", 1, "", "K7SEA [Airport]"},
        {"CYVRX", 2, "", "VRX [Intersection]"},
        {"K1SEA", 2, "", "K1SEA [Intersection]"},
        {"K7SE", 2, "", "K7SE [Intersection]"},
        {"K1SEA", 3, "", "SEA [VOR]"},
        {"SEA", 3, "", "SEA [VOR]"},
        {"K1BF", 4, "", "K1BF [NDB]"},
        {"K1ABC", 4, "", "ABC [NDB]"},
        {"K1ILS", 8, "", "ILS [ATC CONTROLLED APPROACH]"},
        {"K1ILS", 8, "LANDING_SEQUENCE_FINAL", "ILS [LANDING_SEQUENCE_FINAL]"},
        {"K7SEA", 5, "", "K7SEA"},
        {"K7SEA", 0, "", "K7SEA"},
    };
    // Ids are cut to their last three letters only in some rows: K7SEA and CYVRX as intersections,
    // K1SEA as a VOR, K1ABC as an NDB and K1ILS as an approach. K1SEA as an intersection stays
    // whole, and so do the four-letter K7SE and K1BF.
    for (const auto& c : cases) EXPECT_EQ(LabelWaypoint(c.id, c.kind, c.landing), c.label) << c.id << " " << c.kind;
}

// nextWP indexes the plan's waypoints, so 2 gives BTG [VOR]. An empty or out-of-range index gives
// N/A, though an out-of-range index is itself kept.
TEST_F(SnapshotTest, NextWaypointFromTheFile) {
    FlightFile f;
    f.nextWP = "2";
    ASSERT_TRUE(Read(f));
    EXPECT_EQ(app.snapshot.nextWaypoint, "BTG [VOR]");

    f.nextWP = "";
    ASSERT_TRUE(Read(f));
    EXPECT_EQ(app.snapshot.nextWaypoint, "N/A");

    f.nextWP = "7";  // no such waypoint
    ASSERT_TRUE(Read(f));
    EXPECT_EQ(app.snapshot.nextWaypoint, "N/A");
    EXPECT_EQ(app.snapshot.nextWaypointIndex, 7);

    // A waypoint count of 1 gives a last index of 0 and no next waypoint.
    f.countWP = "1";
    ASSERT_TRUE(Read(f));
    EXPECT_EQ(app.snapshot.lastWaypointIndex, 0);
    EXPECT_EQ(app.snapshot.nextWaypoint, "N/A");

    // No GPS route: the flight's airports are the plan's all the same.
    f.countWP = "0";
    ASSERT_TRUE(Read(f));
    EXPECT_EQ(app.snapshot.lastWaypointIndex, 0);
    EXPECT_EQ(app.snapshot.origin, "KSEA");
    EXPECT_EQ(app.snapshot.destination, "KPDX");
}

// With no waypoints in the file, the plan counts as VFR and the cleared altitude is the plan's
// cruise, not altCleared. With waypoints it is IFR and altCleared is used.
TEST_F(SnapshotTest, InstrumentPlanNotTakenUpByAtcIsVisual) {
    FlightFile f;
    f.numWaypoints = "0";
    f.altCleared = "12000";
    FlightPlan pln;
    pln.cruise = "6500";
    ASSERT_TRUE(Read(f, pln));
    EXPECT_EQ(app.plan.routeType, "VFR");
    EXPECT_EQ(app.atc.clearedAltitudeFt, 6500);  // the plan's cruising altitude

    f.numWaypoints = "3";
    ASSERT_TRUE(Read(f, pln));
    EXPECT_EQ(app.plan.routeType, "IFR");
    EXPECT_EQ(app.atc.clearedAltitudeFt, 12000);
}

}  // namespace
}  // namespace fw::monitor
