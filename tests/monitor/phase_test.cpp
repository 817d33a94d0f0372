// Flight phase tracking: the decision rules, the first-phase bookkeeping and the automatic seatbelt sign.
#include "monitor/phase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "cabin_fixture.h"
#include "monitor/ground_time.h"
#include "monitor/inflight.h"

namespace fw::monitor {
namespace {

using test::CabinTest;

// One row of the phase table: the inputs of a single DecidePhase call, and the phase and cruise
// altitude it must leave behind.
struct PhaseCase {
    const char* name;
    const char* state;         // S
    std::optional<double> nt;  // taxi route length; empty when the file has none
    int tc;                    // taxi route position
    int agl, alt, clr, cr;     // feet
    int last;                  // announcement last played
    const char* route;         // route type
    int before;                // phase of the previous tick
    int phase;                 // expected phase
    int crAfter;               // expected cruise altitude afterwards
};

// A cruise altitude of 0 means none has been recorded. Going from 5 to 6 records the clearance:
// climbing at 34500 ft cleared to 35000 records 35000. In the 35 % rows, 1900 ft is below 0.35 ×
// 5500 = 1925 and gives 8, while 2100 ft stays at 7. The VFR row at 2100 ft is under 0.75 × 3000 =
// 2250 and so leaves cruise.
const PhaseCase kPhaseCases[] = {
    // Gate and runway: these rules also clear the cruise altitude.
    {"pretaxi", "PRETAXI_CLEARANCE", 12, 0, 0, 433, 0, 35000, 10, "IFR", 10, 1, 0},
    {"clearance readback", "IFR_CLEARANCE_WAIT_FOR_READBACK_GOOD", {}, 0, 0, 433, 19000, 0, 1, "IFR", 1, 1, 0},
    {"taxi request VFR", "REQUEST_TAXI_CLEARANCE_OUT_VFR_ATIS", {}, 0, 0, 20, 0, 0, 1, "VFR", 0, 1, 0},
    {"taxi leg 5 of 12", "TAXIING_OUT", 12, 5, 0, 433, 0, 35000, 1, "IFR", 1, 2, 0},
    {"taxi route ended", "TAXIING_OUT", 12, 12, 0, 433, 0, 35000, 2, "IFR", 2, 3, 0},
    {"taxiing without a route", "TAXIING_OUT", {}, 0, 0, 433, 0, 0, 2, "IFR", 2, 3, 0},
    {"holding short", "HOLDING_SHORT_FOR_TAKEOFF", 12, 12, 0, 433, 0, 0, 2, "IFR", 2, 3, 0},
    {"take-off readback", "TAKEOFF_CLEARANCE_READBACK", {}, 0, 0, 433, 0, 0, 3, "IFR", 3, 3, 0},
    {"roll", "TOWER_DEPARTING", {}, 0, 0, 433, 0, 0, 3, "IFR", 3, 3, 0},
    {"roll, other spelling", "TOWER-DEPARTING", {}, 0, 0, 433, 0, 0, 3, "IFR", 3, 3, 0},
    {"no route after the safety talk", "ARRIVAL", {}, 0, 5000, 5500, 19000, 0, 2, "IFR", 2, 3, 0},
    // Tower departing in the air: the departure side decides; nothing applies to an IFR flight yet.
    {"tower departing at 50 ft", "TOWER_DEPARTING", 12, 12, 50, 483, 19000, 0, 3, "IFR", 3, 3, 0},
    // Departure side.
    {"initial climb", "ARRIVAL", {}, 0, 7500, 8000, 35000, 0, 3, "IFR", 3, 4, 0},
    {"not departed below 1001 ft", "AGENT_HANDOFF", {}, 0, 900, 1300, 35000, 0, 3, "IFR", 3, 3, 0},
    {"climb", "ARRIVAL", {}, 0, 19500, 20000, 35000, 0, 4, "IFR", 4, 5, 0},
    {"cruise recorded", "ARRIVAL", {}, 0, 34000, 34500, 35000, 0, 5, "IFR", 5, 6, 35000},
    {"cruise kept", "ARRIVAL", {}, 0, 34500, 35000, 35000, 35000, 6, "IFR", 6, 6, 35000},
    {"cleared lower after cruise", "ARRIVAL", {}, 0, 34000, 34500, 24000, 35000, 6, "IFR", 6, 7, 35000},
    {"below cruise band", "ARRIVAL", {}, 0, 30000, 30500, 35000, 35000, 6, "IFR", 6, 7, 35000},
    {"low cruise, low climb", "ARRIVAL", {}, 0, 2000, 2500, 8000, 0, 3, "IFR", 3, 4, 0},
    {"low cruise, climb", "ARRIVAL", {}, 0, 4500, 5000, 8000, 0, 4, "IFR", 4, 5, 0},
    {"low cruise, between the bands", "ARRIVAL", {}, 0, 2800, 3000, 8000, 0, 4, "IFR", 4, 4, 0},
    {"VFR departed at 101 ft", "TOWER_DEPARTING", {}, 0, 150, 600, 5500, 0, 3, "VFR", 3, 4, 0},
    {"VFR below three quarters of cruise", "ARRIVAL", {}, 0, 1500, 2100, 3000, 3000, 6, "VFR", 6, 7, 3000},
    // Arrival side.
    {"climbing back to cruise", "ARRIVAL", {}, 0, 34000, 34500, 35000, 35000, 7, "IFR", 7, 5, 35000},
    {"below 10000 ft AGL", "ARRIVAL", {}, 0, 9000, 9500, 11000, 35000, 7, "IFR", 7, 8, 35000},
    {"cleared below 10000 ft", "ARRIVAL", {}, 0, 12000, 12500, 9000, 35000, 7, "IFR", 7, 8, 35000},
    {"VFR tower contact", "TOWER_CONTACT", {}, 0, 1500, 1530, 3000, 3000, 9, "VFR", 9, 8, 3000},
    {"tower landing needs the descent told", "TOWER_LANDING", {}, 0, 800, 830, 3000, 35000, 8, "IFR", 8, 8, 35000},
    {"low cruise below 35 % of it", "ARRIVAL", {}, 0, 1800, 1900, 5500, 5500, 7, "VFR", 7, 8, 5500},
    {"low cruise above 35 % of it", "ARRIVAL", {}, 0, 2000, 2100, 5500, 5500, 7, "VFR", 7, 7, 5500},
    {"taxi clearance in", "REQUEST_TAXI_CLEARANCE_IN", {}, 0, 0, 30, 3000, 35000, 8, "IFR", 8, 9, 35000},
    {"handoff to ground", "TOWER_HANDOFF_GROUND", {}, 0, 0, 30, 3000, 35000, 8, "IFR", 8, 9, 35000},
    {"taxiing in", "TAXIING_IN", 6, 2, 0, 30, 3000, 35000, 8, "IFR", 8, 9, 35000},
    {"at the gate", "TAXIING_IN", {}, 0, 0, 30, 3000, 35000, 9, "IFR", 9, 10, 35000},
};

// Runs once for each row of kPhaseCases, with the fixture rebuilt for each row.
class PhaseRules : public CabinTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseRules, DecideThePhase) {
    const PhaseCase& c = GetParam();
    // Manual seatbelt mode keeps the automatic sign, and its two-second wait, out of these checks.
    app.preferences.seatbeltMode = "Manual";
    app.atc.state = c.state;
    // An empty optional stands for a flight file with no taxi route.
    tick.taxiRouteLength = c.nt;
    tick.taxiRoutePosition = static_cast<std::int16_t>(c.tc);
    tick.agl = c.agl;
    app.snapshot.altitudeFt = c.alt;
    app.atc.clearedAltitudeFt = c.clr;
    app.cabin.cruiseAltitudeFt = c.cr;
    app.cabin.lastInflightSound = static_cast<std::int16_t>(c.last);
    app.plan.routeType = c.route;
    app.cabin.flightPhase = static_cast<std::int16_t>(c.before);
    // Calls the rule function directly rather than PhaseStep, so the first-phase bookkeeping and
    // the sign, tested below through PhaseStep, take no part.
    DecidePhase(app.cabin, app.atc, app.snapshot, app.plan, tick, false);
    EXPECT_EQ(app.cabin.flightPhase, c.phase);
    EXPECT_EQ(app.cabin.cruiseAltitudeFt, c.crAfter);
}

// Test names may hold only letters, digits and underscores, so every other character of a row name
// becomes '_'. "roll, other spelling", for example, becomes "roll__other_spelling". Row names must
// stay distinct after this change.
INSTANTIATE_TEST_SUITE_P(Table, PhaseRules, ::testing::ValuesIn(kPhaseCases), [](const auto& info) {
    std::string n;
    for (const char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

struct PhaseTest : CabinTest {
    // Puts the aircraft in state ARRIVAL with the ground 500 ft below its altitude, so 34500 ft
    // gives 34000 ft AGL, cleared to clr.
    void Cruise(int alt, int clr) {
        app.atc.state = "ARRIVAL";
        tick.agl = alt - 500;
        app.snapshot.altitudeFt = alt;
        app.atc.clearedAltitudeFt = clr;
    }
};

// In Manual mode the sign keeps the value set here. On reaching phase 10 the ATC state becomes
// "UNLOADING PASSENGERS" when the sign is off and "AT GATE" when it is on.
TEST_F(PhaseTest, AtTheGateTheStateTellsWhetherPassengersUnload) {
    for (const auto& [sign, expected] : {std::pair{"OFF", "UNLOADING PASSENGERS"}, std::pair{"ON", "AT GATE"}}) {
        app.preferences.seatbeltMode = "Manual";
        app.ctl("picSeatbelts2").tag = sign;
        app.atc.state = "TAXIING_IN";
        tick.taxiRouteLength.reset();
        app.cabin.lastInflightSound = 9;
        app.cabin.cruiseAltitudeFt = 35000;
        app.snapshot.altitudeFt = 30;
        PhaseStep(app, tick);
        EXPECT_EQ(app.cabin.flightPhase, 10);
        EXPECT_EQ(app.atc.state, expected);
    }
}

// A first phase of 6 sets the last announced phase to 5 rather than 6, so the next sound step
// still plays the cruise announcement. It also records the clearance as the cruise altitude,
// clears the movie tag and does not mark a new flight.
TEST_F(PhaseTest, MonitoringStartedInCruiseStillAnnouncesTheCruise) {
    app.ctl("picMovie").tag = "Old Movie";
    Cruise(34500, 35000);
    PhaseStep(app, tick);
    EXPECT_EQ(app.cabin.flightPhase, 6);
    EXPECT_EQ(app.cabin.lastInflightSound, 5);
    EXPECT_EQ(app.cabin.cruiseAltitudeFt, 35000);
    EXPECT_EQ(app.ctl("picMovie").tag, "");  // the movie starts afresh at a first cruise
    EXPECT_FALSE(app.flightTime.newFlight);
    SoundStep(app, tick);
    EXPECT_EQ(Announcements(), (std::vector<std::string>{"flw_06_fltlevel.wav"}));
    EXPECT_EQ(app.cabin.lastInflightSound, 6);
}

// A first phase of 3 is recorded as already announced, so no announcement follows, unlike the
// cruise case above.
TEST_F(PhaseTest, TheAnnouncementOfTheStartingPhaseIsNotPlayed) {
    app.atc.state = "TAXIING_OUT";
    tick.taxiRouteLength = 12;
    tick.taxiRoutePosition = 12;
    PhaseStep(app, tick);
    EXPECT_EQ(app.cabin.flightPhase, 3);
    EXPECT_EQ(app.cabin.lastInflightSound, 3);
    SoundStep(app, tick);
    EXPECT_TRUE(Announcements().empty());
}

// Boarding as the first phase records 0 as the last announced phase, so the loading announcement
// plays, and it sets newFlight. The next NewFlightStep resets the ground seconds used, and the
// next PhaseStep clears the flag. A further NewFlightStep then leaves the counter at 11.
TEST_F(PhaseTest, BoardingAsTheFirstPhaseMarksANewFlightForTheNextTick) {
    app.snapshot.origin = app.flightTime.lastDeparture = "KSEA";
    app.snapshot.destination = app.flightTime.lastDestination = "KPDX";
    app.flightTime.groundSecondsUsed = 700;
    app.flightTime.newFlight = true;  // left over: the phase step clears it first
    app.atc.state = "PRETAXI_CLEARANCE";
    PhaseStep(app, tick);
    EXPECT_EQ(app.cabin.flightPhase, 1);
    EXPECT_EQ(app.cabin.lastInflightSound, 0);
    EXPECT_TRUE(app.flightTime.newFlight);
    SoundStep(app, tick);
    EXPECT_EQ(Announcements(), (std::vector<std::string>{"flw_01_loading.wav"}));

    // The next tick: fresh counters, once.
    NewFlightStep(app);
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 0);
    PhaseStep(app, tick);
    EXPECT_FALSE(app.flightTime.newFlight);
    app.flightTime.groundSecondsUsed = 11;
    NewFlightStep(app);
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 11);
}

// The sign as the automation leaves it after each phase, and the two-second wait after a switch.
TEST_F(PhaseTest, SeatbeltSignFollowsThePhaseUnlessManual) {
    struct Expect {
        int phase;
        const char* sign;
    };
    const Expect steps[] = {{1, "ON"}, {2, "ON"}, {3, "ON"}, {6, "OFF"}, {7, "ON"}, {10, "ON"}, {8, "ON"}};
    // Every mode but "Manual", including an empty one, counts as automatic and sets the sign for
    // each phase. In Manual both signs stay OFF and no time passes.
    for (const char* mode : {"Auto", "Auto_Manual", "Manual", ""}) {
        SCOPED_TRACE(mode);
        app.preferences.seatbeltMode = mode;
        // Both sign controls start OFF, and the phase the signs last followed is reset for each
        // mode.
        app.ctl("picSeatbelts").tag = app.ctl("picSeatbelts2").tag = "OFF";
        app.cabin.signsPhase = 0;
        const bool automatic = std::string(mode) != "Manual";
        for (const Expect& s : steps) {
            // Arrival-side states that give each phase directly.
            app.cabin.lastInflightSound = 0;
            app.cabin.flightPhase = static_cast<std::int16_t>(s.phase);
            app.atc.state = "N/A";
            // Zero altitudes, clearance and cruise, with the state "N/A", give none of the rules a
            // reason to change the preset phase; the ASSERT checks this.
            app.snapshot.altitudeFt = app.atc.clearedAltitudeFt = app.cabin.cruiseAltitudeFt = 0;
            tick.agl = 0;
            const auto before = t.p.time.ms;
            const std::string signBefore = app.ctl("picSeatbelts2").tag;
            PhaseStep(app, tick);
            ASSERT_EQ(app.cabin.flightPhase, s.phase);
            const std::string expected = automatic ? s.sign : "OFF";
            EXPECT_EQ(app.ctl("picSeatbelts2").tag, expected) << s.phase;
            EXPECT_EQ(app.ctl("picSeatbelts").tag, expected) << s.phase;
            // Each switch of the sign costs at least 2000 ms of virtual time. In automatic modes
            // the sequence has three switches: ON at phase 1, OFF at 6 and ON at 7, with phases 2,
            // 3, 10 and 8 keeping the sign. Manual has no switches.
            if (signBefore != expected)
                EXPECT_GE(t.p.time.ms - before, 2000) << s.phase;
            else
                EXPECT_EQ(t.p.time.ms - before, 0) << s.phase;
        }
    }
}

// The sign is set only when the phase changes. After phase 6 turns it OFF, the pilot's ON survives
// a second step in the same phase.
TEST_F(PhaseTest, TheSignIsLeftAloneWhileThePhaseStays) {
    app.cabin.flightPhase = 6;
    app.atc.state = "N/A";
    PhaseStep(app, tick);
    EXPECT_EQ(app.ctl("picSeatbelts2").tag, "OFF");
    app.ctl("picSeatbelts2").tag = "ON";  // the pilot switched it on in cruise
    PhaseStep(app, tick);
    EXPECT_EQ(app.ctl("picSeatbelts2").tag, "ON");
}

// Entering phase 2 switches the sign ON, and during the two-second wait the code yields to window
// events at least 20 times.
TEST_F(PhaseTest, WindowEventsRunDuringTheSeatbeltWait) {
    int clicks = 0;
    t.p.time.onYield = [&] { ++clicks; };
    app.cabin.flightPhase = 2;
    app.atc.state = "N/A";
    PhaseStep(app, tick);
    EXPECT_EQ(app.ctl("picSeatbelts2").tag, "ON");
    EXPECT_GE(clicks, 20);
}

}  // namespace
}  // namespace fw::monitor
