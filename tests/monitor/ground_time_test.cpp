// Ground time: new-flight detection and its resets, the counting with its 0.9 factor, the display.
#include "monitor/ground_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cabin_fixture.h"
#include "common/text.h"
#include "monitor_fixture.h"

namespace fw::monitor {
namespace {

using test::CabinTest;

// The two colours the display tests expect besides colours::Green and colours::Yellow.
constexpr Colour kDarkRed = 0x0000C0;
constexpr Colour kGrey = 0x404040;

// Builds on CabinTest's 12-second tick and 2400-second allowance.
struct GroundTimeTest : CabinTest {
    std::string Stored(const std::string& section, const std::string& key) {
        // Reads back from the fake settings under the program's exe name, where the ground count
        // is stored.
        return t.p.settings.get(app.cfg.exeName, section, key);
    }
    // One counted ground tick after `seconds`.
    void GroundTick(int seconds = 12) {
        // The clock moves before the step runs, so the step sees the elapsed time.
        Pass(seconds);
        tick.onGround = true;
        GroundTimeStep(app, tick);
    }
};

// Each counted tick adds 12 × 0.9 = 10.8 seconds rounded to 11, so three ticks give 11, 22, 33,
// not a rounded 32.4.
TEST_F(GroundTimeTest, EachTwelveSecondGroundTickAddsTenPointEight) {
    GroundTick();  // the first ground tick only starts the count
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 0);
    std::vector<int> used;
    for (int i = 0; i < 3; ++i) {
        GroundTick();
        used.push_back(app.flightTime.groundSecondsUsed);
    }
    EXPECT_EQ(used, (std::vector<int>{11, 22, 33}));
    // The count is written to OnGround/Used, and the last write is the newest total.
    EXPECT_EQ(Stored("OnGround", "Used"), "33");
    EXPECT_EQ(t.p.settings.writes.back(), "OnGround/Used=33");
}

// A gap over 48 seconds, four ticks of 12, counts as a single 12-second tick; exactly 48 counts in
// full, CInt(48 × 0.9) = 43.
TEST_F(GroundTimeTest, LongGapsAndClockChangesCountAsOneTick) {
    GroundTick();
    GroundTick(60);  // above 48 seconds: one tick
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 11);
    GroundTick(48);  // 48 is still counted as it is
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 11 + 43);
    // Moving the clock back makes the gap negative, which also counts as one tick: 11 + 43 + 11 =
    // 65.
    t.p.time.ms -= 3600 * 1000;  // the clock set back an hour gives no time back
    GroundTick(0);
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 11 + 43 + text::CInt(12 * 0.9));  // counted as 12 seconds
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 65);
}

// Each case first starts the count on the ground, then makes a tick that must not count and must
// clear lastGroundAt.
TEST_F(GroundTimeTest, NotCountedAirborneHoldingShortOrPaused) {
    struct Case {
        const char* name;
        bool onGround;
        const char* state;
        bool paused;
    };
    const Case cases[] = {{"airborne", false, "ARRIVAL", false},
                          {"holding short", true, "HOLDING_SHORT_FOR_TAKEOFF", false},
                          {"paused", true, "TAXIING_OUT", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.flightTime.groundSecondsUsed = 100;
        // A zero lastGroundAt makes the next GroundTick a first tick that only starts the count.
        app.flightTime.lastGroundAt = DateTime{};
        GroundTick();
        app.atc.state = c.state;
        app.snapshot.paused = c.paused;
        Pass(12);
        EXPECT_FALSE(
            CountGroundTime(app.flightTime, app.atc, app.snapshot.paused, c.onGround, app.svc.clock.now(), 12));
        EXPECT_TRUE(app.flightTime.lastGroundAt.isZero());
        // Back on the ground: the first tick counts nothing.
        app.atc.state = "TAXIING_OUT";
        app.snapshot.paused = false;
        GroundTick();
        // The restarted count adds nothing, so 100 is kept.
        EXPECT_EQ(app.flightTime.groundSecondsUsed, 100);
    }
}

// From 2390 the first tick only starts the count and the second adds 11, giving 2401, just past
// the 2400 limit.
TEST_F(GroundTimeTest, TheAllowanceRunsOutJustPastTheLimit) {
    app.flightTime.groundSecondsUsed = 2390;
    GroundTick();
    GroundTick();
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 2401);
    tick.onGround = true;
    GroundDisplayStep(app, tick);
    // Remaining time never goes below 0.0.
    EXPECT_EQ(app.ctl("lblMinsGroundRemain").text, "0.0");
    EXPECT_EQ(app.ctl("txtPilotInfo").text,
              "Exceeded the max allowed time the plane is allowed on the ground (40.0 mins.), accum. time stopped!");
}

// An info text starting with "(" is completed with the shared "remaining" suffix.
struct DisplayCase {
    int used;
    bool onGround;
    const char* state;
    const char* caption;
    Colour colour;
    const char* info;
};

// The caption is (2400 − used) / 60 with one decimal, and the colour follows the used seconds.
TEST_F(GroundTimeTest, DisplayColoursAndMessages) {
    const std::string remaining =
        " mins.) remaining with plane on the ground for entire flight, before accum. time will stop!";
    // 1800 gives 10.0 in green and 1801 is already yellow; 2100 gives 5.0 in yellow and 2101 turns
    // dark red; holding short shows the full 40.0; airborne turns grey and shows the destination
    // weather.
    const DisplayCase cases[] = {
        {1800, true, "TAXIING_OUT", "10.0", colours::Green, "(10.0"},
        {1801, true, "TAXIING_OUT", "10.0", colours::Yellow, "(10.0"},
        {2100, true, "TAXIING_OUT", "5.0", colours::Yellow, "(5.0"},
        {2101, true, "TAXIING_OUT", "5.0", kDarkRed, "(5.0"},
        {0, true, "HOLDING_SHORT_FOR_TAKEOFF", "40.0", colours::Green,
         "It appears you are holding short for takeoff, so ground time is not being counted until clearance given."},
        {2400, true, "TAXIING_OUT", "0.0", kDarkRed,
         "Exceeded the max allowed time the plane is allowed on the ground (40.0 mins.), accum. time stopped!"},
        {2450, true, "TAXIING_OUT", "0.0", kDarkRed,
         "Exceeded the max allowed time the plane is allowed on the ground (40.0 mins.), accum. time stopped!"},
        {600, false, "ARRIVAL", "30.0", kGrey, "KPDX 121853Z 18005KT"},
    };
    // Set once, for the airborne case, whose message is this weather line.
    app.weather.destinationWeather = "KPDX 121853Z 18005KT";
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.used);
        // The value is narrowed to std::int16_t, and every case value fits in that range.
        app.flightTime.groundSecondsUsed = static_cast<std::int16_t>(c.used);
        app.atc.state = c.state;
        tick.onGround = c.onGround;
        GroundDisplayStep(app, tick);
        const Control& label = app.ctl("lblMinsGroundRemain");
        EXPECT_EQ(label.text, c.caption);
        EXPECT_EQ(label.foreColor, c.colour);
        const std::string info = c.info;
        const std::string expected = info.front() == '(' ? info + remaining : info;
        EXPECT_EQ(app.ctl("txtPilotInfo").text, expected);
    }
}

// While paused the caption still updates, (2400 − 2300) / 60 = 1.67 shown as "1.7", but the colour
// and message are left alone.
TEST_F(GroundTimeTest, PausedOrAirborneWithoutWeatherKeepsTheMessage) {
    app.ctl("txtPilotInfo").text = "before";
    app.ctl("lblMinsGroundRemain").foreColor = colours::Green;
    app.flightTime.groundSecondsUsed = 2300;
    app.snapshot.paused = true;
    tick.onGround = true;
    GroundDisplayStep(app, tick);
    EXPECT_EQ(app.ctl("lblMinsGroundRemain").text, "1.7");
    EXPECT_EQ(app.ctl("lblMinsGroundRemain").foreColor, colours::Green);
    EXPECT_EQ(app.ctl("txtPilotInfo").text, "before");

    app.snapshot.paused = false;
    tick.onGround = false;
    GroundDisplayStep(app, tick);
    // Airborne with no weather line, the colour turns grey but the message is kept.
    EXPECT_EQ(app.ctl("lblMinsGroundRemain").foreColor, kGrey);
    EXPECT_EQ(app.ctl("txtPilotInfo").text, "before");
}

// KBFI against KSEA marks a new flight: the new origin is stored, the count is reset and stored,
// the movie state is cleared with "N/A" as the trailer, the cruise speed is zeroed and the
// 2400-second allowance is restored; the destination is unchanged, so it is not written.
TEST_F(GroundTimeTest, NewAirportsStartANewFlight) {
    app.snapshot.origin = "KSEA";
    app.snapshot.destination = "KPDX";
    app.flightTime.lastDeparture = "KBFI";
    app.flightTime.lastDestination = "KPDX";
    app.flightTime.groundSecondsUsed = 900;
    app.movie.minutesRunning = 45;
    app.movie.title = "Casablanca";
    app.movie.boxOfficeId = "0000000042";
    app.movie.trailerAddress = "http://movies.test/trailer/42.html";
    app.identity.cruiseSpeedKt = 450;
    app.flightTime.maxGroundSeconds = 0;
    NewFlightStep(app);
    EXPECT_EQ(t.p.settings.writes, (std::vector<std::string>{"Last/Orig=KSEA", "OnGround/Used=0"}));
    EXPECT_EQ(app.flightTime.lastDeparture, "KSEA");
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 0);
    EXPECT_EQ(app.movie.minutesRunning, 0);
    EXPECT_EQ(app.movie.title, "");
    EXPECT_EQ(app.movie.boxOfficeId, "");
    EXPECT_EQ(app.movie.trailerAddress, "N/A");
    EXPECT_FLOAT_EQ(app.identity.cruiseSpeedKt, 0);
    EXPECT_EQ(app.flightTime.maxGroundSeconds, 2400);

    // The same airports again: nothing is stored and the count goes on.
    app.flightTime.groundSecondsUsed = 120;
    NewFlightStep(app);
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 120);
    EXPECT_EQ(t.p.settings.writes.size(), 2u);

    app.snapshot.destination = "KSFO";
    // A changed destination alone also starts a new flight, storing Last/Dest and resetting the
    // count again.
    NewFlightStep(app);
    EXPECT_EQ(t.p.settings.writes,
              (std::vector<std::string>{"Last/Orig=KSEA", "OnGround/Used=0", "Last/Dest=KSFO", "OnGround/Used=0"}));
    EXPECT_EQ(Stored("Last", "Dest"), "KSFO");
}

// "N/A", a three-letter code and an empty string never start a new flight, and lastDeparture stays
// empty.
TEST_F(GroundTimeTest, UnknownOrThreeLetterAirportsAreNoNewFlight) {
    for (const char* airport : {"N/A", "SEA", ""}) {
        app.snapshot.origin = app.snapshot.destination = airport;
        app.flightTime.groundSecondsUsed = 500;
        NewFlightStep(app);
        EXPECT_EQ(app.flightTime.groundSecondsUsed, 500) << airport;
        EXPECT_TRUE(t.p.settings.writes.empty()) << airport;
        EXPECT_EQ(app.flightTime.lastDeparture, "") << airport;
    }
}

// Without in-flight sounds the phase step never runs: a new flight still resets only once, and its
// ground time counts from then on.
struct GroundTimeTickTest : test::MonitorTest {};

// The flight file's KSEA differs from the stored KBFI, so the first tick resets 1500 to 0; the
// following ticks add 11 each, and (2400 − 33) / 60 = 39.45 is shown as 39.5.
TEST_F(GroundTimeTickTest, WithInflightSoundsOffTheResetsRunOnce) {
    app.ctl("chkInfltSounds").value = 0;
    app.flightTime.lastDeparture = "KBFI";  // the previous flight's
    app.flightTime.groundSecondsUsed = 1500;
    app.schedule.reportCount = 1;
    app.schedule.ticksSinceReport = -100;
    app.flightTime.maxGroundSeconds = 2400;
    std::vector<int> used;
    for (int i = 0; i < 4; ++i) {
        Tick();
        used.push_back(app.flightTime.groundSecondsUsed);
    }
    EXPECT_EQ(used, (std::vector<int>{0, 11, 22, 33}));
    // After the single reset, newFlight is clear again, so later ticks do not reset.
    EXPECT_FALSE(app.flightTime.newFlight);
    EXPECT_EQ(t.p.settings.get(app.cfg.exeName, "OnGround", "Used"), "33");
    EXPECT_EQ(t.p.settings.get(app.cfg.exeName, "Last", "Orig"), "KSEA");
    EXPECT_EQ(Info(),
              "(39.5 mins.) remaining with plane on the ground for entire flight, before accum. time will stop!");
}

TEST_F(GroundTimeTickTest, HoldingShortCountsFlyingTimeButNoGroundTime) {
    app.schedule.reportCount = 1;
    app.schedule.ticksSinceReport = -100;
    app.flightTime.maxGroundSeconds = 2400;
    app.flightTime.groundSecondsUsed = 300;
    // A takeoff sequence that requests clearance puts the flight into holding short.
    flt.takeoffSequence = "TAKEOFF_SEQUENCE_REQUEST_CLEARANCE";
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 300);
    // Three ticks give 24 valid seconds, because the first only starts the count.
    EXPECT_EQ(app.flightTime.validSecondsSinceReport, 24);
    EXPECT_EQ(Info(),
              "It appears you are holding short for takeoff, so ground time is not being counted until clearance "
              "given.");
}

}  // namespace
}  // namespace fw::monitor
