// The time rules on their records alone: the seconds a tick counts, valid time, and when a report
// falls due.
#include "monitor/accounting.h"

#include <gtest/gtest.h>

#include <vector>

namespace fw::monitor {
namespace {

const DateTime kNoon = DateTime::FromCivil(2026, 6, 1, 12);

TEST(TimeRules, ATickCountsItsSecondsUnlessTheGapIsLongOrBackwards) {
    const struct {
        int seconds;
        int longGapTicks;
        std::int32_t counted;
    } cases[] = {{0, 3, 0},   {12, 3, 12}, {36, 3, 36}, {37, 3, 12},
                 {48, 4, 48}, {49, 4, 12}, {-1, 3, 12}, {-3600, 4, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(CountedSeconds(kNoon, kNoon.plusSeconds(c.seconds), 12, c.longGapTicks), c.counted)
            << c.seconds << " s, long gap " << c.longGapTicks;
}

TEST(TimeRules, OnlyAValidTickCountsValidTime) {
    FlightSnapshot flying;
    flying.simRate = 1;
    flying.origin = "KSEA";
    flying.destination = "KPDX";
    const struct {
        const char* name;
        void (*change)(FlightSnapshot&, FlightTime&);
        bool onGround;
        bool valid;
    } cases[] = {
        {"flying", [](FlightSnapshot&, FlightTime&) {}, false, true},
        {"on the ground within the allowance", [](FlightSnapshot&, FlightTime& t) { t.groundSecondsUsed = 2399; }, true,
         true},
        {"ground allowance used up", [](FlightSnapshot&, FlightTime& t) { t.groundSecondsUsed = 2400; }, true, false},
        {"used up but airborne", [](FlightSnapshot&, FlightTime& t) { t.groundSecondsUsed = 2400; }, false, true},
        {"time scale", [](FlightSnapshot& s, FlightTime&) { s.simRate = 2; }, false, false},
        {"slewing", [](FlightSnapshot& s, FlightTime&) { s.slewing = true; }, false, false},
        {"paused", [](FlightSnapshot& s, FlightTime&) { s.paused = true; }, false, false},
        {"no plan", [](FlightSnapshot& s, FlightTime&) { s.origin = "N/A"; }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightSnapshot snapshot = flying;
        FlightTime time;
        time.maxGroundSeconds = 2400;
        time.lastValidAt = kNoon;
        time.lastGroundAt = kNoon;
        time.validSecondsSinceReport = 48;
        c.change(snapshot, time);
        EXPECT_EQ(CountValidTime(time, snapshot, 1, c.onGround, kNoon.plusSeconds(12), 12), c.valid);
        EXPECT_EQ(time.validSecondsSinceReport, c.valid ? 60 : 48);
        EXPECT_FLOAT_EQ(time.validMinutes, c.valid ? 1.0f : 0.8f);
        // A valid tick keeps the ground count running; any other restarts it and the valid count.
        EXPECT_EQ(time.lastGroundAt, c.valid ? kNoon : DateTime{});
        EXPECT_EQ(time.lastValidAt, c.valid ? kNoon.plusSeconds(12) : DateTime{});
    }
    // Before a first report address nothing counts and the minutes stay as they were.
    FlightTime time;
    time.lastGroundAt = kNoon;
    time.validMinutes = 3;
    EXPECT_FALSE(CountValidTime(time, flying, 0, false, kNoon.plusSeconds(12), 12));
    EXPECT_EQ(time.validSecondsTotal, 0);
    EXPECT_FLOAT_EQ(time.validMinutes, 3);
    EXPECT_TRUE(time.lastGroundAt.isZero());
}

TEST(TimeRules, AReportFallsDueEveryIntervalAndSettlesTheCounters) {
    SendSchedule schedule;
    schedule.sendIntervalMin = 1;
    FlightTime time;
    std::vector<int> due;
    for (int i = 1; i <= 10; ++i) {
        time.validSecondsSinceReport += 12;
        time.validSecondsTotal += 12;
        if (ReportDue(schedule, time, 12000)) {
            due.push_back(i);
            // Two seconds are added for the report's own time; the minutes are taken, the count restarts.
            EXPECT_FLOAT_EQ(time.validMinutes, 1.0f);
            EXPECT_EQ(time.validSecondsSinceReport, 0);
            EXPECT_EQ(time.validSecondsTotal, i * 12 + (static_cast<int>(due.size())) * 2);
        }
    }
    EXPECT_EQ(due, (std::vector<int>{5, 10}));
    // Without an interval no report falls due.
    schedule = SendSchedule{};
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(ReportDue(schedule, time, 12000));
}

}  // namespace
}  // namespace fw::monitor
