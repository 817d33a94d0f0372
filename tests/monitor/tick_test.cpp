// The monitoring tick: order, early exits, display, valid time and report timing.
#include "monitor/tick.h"

#include <gtest/gtest.h>

#include <functional>

#include "monitor_fixture.h"
#include "simdata/heading.h"

namespace fw::monitor {
namespace {

using test::MonitorTest;

struct TickTest : MonitorTest {
    // The valid seconds one tick after `seconds` counts.
    std::int32_t CountedBy(int seconds) {
        const std::int32_t before = app.flightTime.validSecondsTotal;
        Tick(seconds);
        return app.flightTime.validSecondsTotal - before;
    }
};

TEST_F(TickTest, ReportFallsDueEveryIntervalAndTwentyTicksAfterStartsPreset) {
    Fly();
    app.schedule.ticksSinceReport = 5;  // Start presets the count to the interval
    std::vector<int> due;
    for (int i = 1; i <= 70; ++i) {
        Tick();
        if (app.schedule.ticksSinceReport == 0) due.push_back(i);
    }
    EXPECT_EQ(due, (std::vector<int>{20, 45, 70}));
    // The first address only primes the cycle; the later ones carry valid minutes and are sent.
    EXPECT_EQ(app.schedule.reportCount, 3);
    EXPECT_EQ(ReportsSent(), 2);
    EXPECT_FALSE(app.schedule.inTick);
}

TEST_F(TickTest, ValidTimeCountsALongGapAsOneTick) {
    Fly();
    app.schedule.reportCount = 1;
    app.schedule.ticksSinceReport = -100;  // keep reports out of the way
    Tick();                                // the first valid tick starts the count
    EXPECT_EQ(app.flightTime.validSecondsSinceReport, 0);
    EXPECT_EQ(CountedBy(40), 12);
    EXPECT_EQ(CountedBy(36), 36);
    Tick(12);
    EXPECT_EQ(app.flightTime.validSecondsSinceReport, 60);
    EXPECT_EQ(app.flightTime.validSecondsTotal, 60);
    EXPECT_FLOAT_EQ(app.flightTime.validMinutes, 1.0f);
    // A clock set back counts as one tick too.
    t.p.time.ms -= 600000;
    EXPECT_EQ(CountedBy(0), 12);
}

TEST_F(TickTest, NoValidTimeBeforeTheFirstAddressOrAtAnotherSimulationRate) {
    Fly();
    app.schedule.ticksSinceReport = -100;
    Tick();
    Tick();
    EXPECT_EQ(app.flightTime.validSecondsSinceReport, 0);  // nothing counts before a first address was built

    app.schedule.reportCount = 1;
    flt.simSpeed = "2.000000";
    Tick();
    Tick();
    EXPECT_EQ(app.flightTime.validSecondsSinceReport, 0);
    EXPECT_TRUE(app.flightTime.lastValidAt.isZero());
    EXPECT_EQ(Line(10).text, "SimRate: 2");
    EXPECT_TRUE(Line(10).bold);
    EXPECT_EQ(Line(10).foreColor, colours::Red);

    // Reports still fall due, but without valid minutes nothing is sent.
    app.schedule.ticksSinceReport = 24;
    Tick();
    EXPECT_EQ(app.schedule.ticksSinceReport, 0);
    EXPECT_EQ(ReportsSent(), 0);
    EXPECT_EQ(Info(), "NO VALID DATA:(not paused, simrate=1, etc.) was found since last send to Skyvale.");
}

TEST_F(TickTest, GroundTimeUsedUpStopsValidTimeOnTheGround) {
    app.schedule.reportCount = 1;
    app.schedule.ticksSinceReport = -100;
    app.flightTime.maxGroundSeconds = 2400;
    app.flightTime.groundSecondsUsed = 2400;
    Tick();
    Tick();
    EXPECT_EQ(app.flightTime.validSecondsSinceReport, 0);
    EXPECT_TRUE(Line(6).bold);  // "GS: " in attention style

    app.flightTime.groundSecondsUsed = 100;
    Tick();
    Tick();
    EXPECT_EQ(app.flightTime.validSecondsSinceReport, 12);
    EXPECT_FALSE(Line(6).bold);
}

TEST_F(TickTest, FirstGroundTickAfterAnInvalidTickCountsNothing) {
    // Slewed, at another rate, paused, or ended early without a flight plan: the next ground tick
    // only starts the count again, however long the invalid ticks lasted.
    struct Case {
        const char* name;
        std::function<void(test::FlightFile&)> spoil;
        int invalidTicks;
    };
    const Case cases[] = {
        {"slew", [](test::FlightFile& f) { f.slew = "True"; }, 3},
        {"rate 2", [](test::FlightFile& f) { f.simSpeed = "2.000000"; }, 1},
        {"paused", [](test::FlightFile& f) { f.pause = "True"; }, 2},
        {"no plan", [](test::FlightFile& f) { f.planName = ""; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.schedule.reportCount = 1;
        app.schedule.ticksSinceReport = -100;
        app.flightTime.maxGroundSeconds = 2400;
        app.flightTime.groundSecondsUsed = 0;
        app.flightTime.lastGroundAt = DateTime{};
        flt = test::FlightFile{};
        Tick();
        Tick();
        ASSERT_EQ(app.flightTime.groundSecondsUsed, 11);
        const test::FlightFile good = flt;
        c.spoil(flt);
        for (int i = 0; i < c.invalidTicks; ++i) Tick();
        flt = good;
        Tick();
        EXPECT_EQ(app.flightTime.groundSecondsUsed, 11);
        Tick();
        EXPECT_EQ(app.flightTime.groundSecondsUsed, 22);
    }
}

TEST_F(TickTest, PausedEndsTheTickWithoutAdvancingTheReportCount) {
    Fly();
    app.schedule.reportCount = 1;
    app.schedule.ticksSinceReport = 7;
    Tick();
    EXPECT_EQ(app.schedule.ticksSinceReport, 8);
    flt.pause = "True";
    Tick();
    Tick();
    EXPECT_EQ(Info(), "FS2002 doesn't appear to be running or you are PAUSED.");
    EXPECT_EQ(app.schedule.ticksSinceReport, 8);
    EXPECT_TRUE(app.flightTime.lastValidAt.isZero());
    EXPECT_EQ(Line(5).text, "Paused: Y");
    EXPECT_TRUE(Line(5).bold);
    EXPECT_FALSE(app.schedule.inTick);
}

TEST_F(TickTest, NoFlightTypeEndsTheTickSilently) {
    app.ctl("optFltType", 2).value = 0;
    app.ctl("frameCurrData").text = "before";
    app.ctl("txtPilotInfo").text = "before";
    app.schedule.ticksSinceReport = 3;
    Tick();
    EXPECT_EQ(app.snapshot.flightType, "");
    EXPECT_EQ(app.ctl("frameCurrData").text, "before");
    EXPECT_EQ(Info(), "before");
    EXPECT_EQ(app.schedule.ticksSinceReport, 3);
    EXPECT_TRUE(t.p.dialogs.shown.empty());
    EXPECT_FALSE(app.schedule.inTick);
}

TEST_F(TickTest, FlightTypeCarriesTheChosenBid) {
    app.ctl("optFltType", 2).value = 0;
    app.ctl("optFltType", 0).value = 1;
    app.ctl("cmbOpenBids").text = "SV1234";
    Tick();
    EXPECT_EQ(app.snapshot.flightType, "BID SV1234");
    EXPECT_EQ(app.ctl("frameCurrData").text, "BID SV1234");
}

TEST_F(TickTest, NoFlightPlanDisplay) {
    flt.planName = "";
    app.schedule.ticksSinceReport = 3;
    Tick();
    EXPECT_EQ(Info(), "Can't determine flight plan (.PLN) being used for flight, but will keep rechecking for it.");
    const std::pair<int, const char*> lines[] = {{3, "Orig: ?"}, {8, "FP: ?"}, {9, "Dest: ?"}};
    for (const auto& [i, caption] : lines) {
        EXPECT_EQ(Line(i).text, caption);
        EXPECT_TRUE(Line(i).bold);
        EXPECT_EQ(Line(i).foreColor, colours::Red);
    }
    EXPECT_EQ(app.schedule.ticksSinceReport, 3);
    EXPECT_FALSE(app.schedule.inTick);

    // The plan turns up: picked up by itself on the next tick.
    flt.planName = "IFR Seattle to Portland";
    Tick();
    EXPECT_EQ(Line(3).text, "Orig: KSEA");
    EXPECT_FALSE(Line(3).bold);
    EXPECT_EQ(Line(3).foreColor, colours::Green);
}

TEST_F(TickTest, FlightDataLines) {
    Fly();
    flt.altCleared = "12000";
    flt.slew = "True";
    Tick();
    const double mag = simdata::MagneticHeading(app, app.snapshot.latitudeText, app.snapshot.longitudeText, 100.0);
    const char* expected[] = {nullptr,   "AltClr: 12000", "ATC: Y",  "Orig: KSEA", "Slew: Y",    "Paused: N",
                              "GS: 238", "Alt: 10000",    "FP: IFR", "Dest: KPDX", "SimRate: 1", "Interval: 5"};
    EXPECT_EQ(Line(0).text, "Hdg: " + text::Format(text::CInt(mag), "000"));
    for (int i = 1; i < 12; ++i) EXPECT_EQ(Line(i).text, expected[i]) << i;
    const bool attention[] = {false, false, false, false, true, false, false, false, false, false, false, false};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Line(i).bold, attention[i]) << i;
    EXPECT_EQ(Line(4).foreColor, colours::Red);

    // Normal style is white on a label not tagged green.
    Line(4).tag = "";
    flt.slew = "False";
    Tick();
    EXPECT_FALSE(Line(4).bold);
    EXPECT_EQ(Line(4).foreColor, colours::White);
}

TEST_F(TickTest, WithoutAnIntervalEveryTickAsksForItFirst) {
    app.schedule.sendIntervalMin = 0;
    app.schedule.serverReached = false;
    t.p.webPages.replies.erase(test::kIntervalPage);
    Tick();
    Tick();
    std::vector<std::string> server;  // the estimate asks the public time-and-distance page besides
    for (const auto& r : t.p.webPages.requests)
        if (text::StartsWith(r, "http://sv.test/")) server.push_back(r);
    EXPECT_EQ(server, (std::vector<std::string>{test::kIntervalPage, test::kIntervalPage}));
    EXPECT_EQ(Line(11).text, "Interval: 0");
    EXPECT_TRUE(Line(11).bold);
    EXPECT_EQ(app.schedule.reportCount, 0);  // ticks go on counting, but no report ever falls due

    t.p.webPages.reply(test::kIntervalPage, {"SENDINT: 5</font> VERSION: 2.00</td>"});
    Tick();
    EXPECT_EQ(app.schedule.sendIntervalMin, 5);
    EXPECT_EQ(Line(11).text, "Interval: 5");
    EXPECT_FALSE(Line(11).bold);
}

TEST_F(TickTest, InflightSoundsOffClearTheSoundNumber) {
    app.ctl("lblInfltSoundNum").text = "3";
    app.ctl("lblInfltSoundNum").toolTip = "Current inflight sound#(3)";
    Tick();
    EXPECT_EQ(app.ctl("lblInfltSoundNum").text, "");
    EXPECT_EQ(app.ctl("lblInfltSoundNum").toolTip, "");
}

TEST_F(TickTest, OnGroundFlagComesFromThisTicksFlightFile) {
    // Later steps of the tick fetch web pages into the working text; the flag must not be read from
    // one. Measure where the tick's last steps yield, then replace the working text there.
    app.schedule.reportCount = 1;
    app.schedule.ticksSinceReport = -100;
    app.flightTime.maxGroundSeconds = 2400;
    app.flightTime.groundSecondsUsed = 2400;  // on the ground with the allowance used up: no valid time
    Tick();
    const int before = t.p.time.yields;
    Tick();
    const int perTick = t.p.time.yields - before;
    const int specialProgramsYields = static_cast<int>(app.frmSettings.indices("chkSplProgram").size());
    int seen = 0;
    t.p.time.onYield = [&] {
        if (++seen == perTick - specialProgramsYields + 1) app.wt.txtResults = "<html><body>Trip Time</body></html>";
    };
    Tick();
    EXPECT_EQ(app.wt.txtResults, "<html><body>Trip Time</body></html>");
    EXPECT_TRUE(Line(6).bold);  // still on the ground
    EXPECT_EQ(app.flightTime.validSecondsSinceReport, 0);
}

TEST_F(TickTest, TicksNeverOverlap) {
    // A tick that falls due during another's waits is skipped.
    Fly();
    app.schedule.ticksSinceReport = 24;
    app.schedule.reportCount = 1;
    app.flightTime.validSecondsSinceReport = 600;
    t.p.reports.replySequence(test::kReportPrefix, {{"down"}, {test::kAccepted}});
    t.p.tickTimer.setEnabled(true);
    t.p.intervalTimer.setEnabled(true);
    WriteFlightFile();
    int ticks = 0;
    const auto countReads = [&] {
        int n = 0;
        for (const auto& r : t.p.files.reads) n += r == test::kFltPath ? 1 : 0;
        return n;
    };
    Tick();
    ticks = countReads();
    EXPECT_EQ(ReportsSent(), 2);  // one failure, 20 s of waiting, then success
    EXPECT_GT(t.p.tickTimer.fired, 0);
    EXPECT_EQ(ticks, 2);  // the flight file was read by this one tick only (plan pick-up and reload)
    EXPECT_FALSE(app.schedule.tickRunning);
    // The interval refresh was held back during the tick.
    EXPECT_EQ(std::count(t.p.webPages.requests.begin(), t.p.webPages.requests.end(), test::kIntervalPage), 0);
}

}  // namespace
}  // namespace fw::monitor
