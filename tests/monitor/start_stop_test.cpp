// Start and Stop of monitoring: the login, the flight type and bid checks, the restored flight,
// the report left waiting, and clicks while a report is out.
#include "monitor/start_stop.h"

#include <gtest/gtest.h>

#include "account/account.h"
#include "common/text.h"
#include "monitor/sending.h"
#include "pilot_pages.h"
#include "test_platform.h"

namespace fw::monitor {
namespace {

using test::kBids;
using test::kLoginPrefix;
using test::PilotPage;

struct StartStopTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    void SetUp() override {
        account::WireAccount(app);
        WireStartStop(app);
        app.mainWindow.txtUSERNAME.text = " demo ";
        app.mainWindow.txtPSWRD.text = "pw";
    }
};

TEST_F(StartStopTest, StartRefusesABidFlightWithoutBidsAndEndsIdle) {
    t.p.webPages.reply(kLoginPrefix, {PilotPage("1234", "")});
    app.frmFlightwire.click(app.mainWindow.cmdStart);
    EXPECT_TRUE(app.pilot.verified);
    EXPECT_FALSE(t.p.tickTimer.enabled());
    EXPECT_TRUE(app.mainWindow.cmdStart.enabled);
    EXPECT_FALSE(app.mainWindow.cmdStop.enabled);
    EXPECT_EQ(app.mainWindow.txtPilotInfo.text, "Program is stopped.");
    EXPECT_EQ(app.mainWindow.picDataComm.backColor, colours::Yellow);
    EXPECT_TRUE(text::StartsWith(t.p.dialogs.shown.back().text, "You selected you are flying a BID/TREK flight"));
}

TEST_F(StartStopTest, StartRestoresTheLastFlightAndStartsTheTimer) {
    t.p.webPages.reply(kLoginPrefix, {PilotPage("1234", "")});
    t.p.settings.set("Flightwire", "Last", "Orig", "KSEA");
    t.p.settings.set("Flightwire", "Last", "Dest", "KPDX");
    t.p.settings.set("Flightwire", "OnGround", "Used", "730.5");
    app.frmFlightwire.setValue(app.mainWindow.optFltType[2], 1);
    app.schedule.sendIntervalMin = 5;
    app.frmFlightwire.click(app.mainWindow.cmdStart);
    EXPECT_TRUE(t.p.tickTimer.enabled());
    EXPECT_FALSE(app.mainWindow.cmdStart.enabled);
    EXPECT_TRUE(app.mainWindow.cmdStop.enabled);
    EXPECT_FALSE(app.mainWindow.frameOptions.visible);
    EXPECT_EQ(app.flightTime.lastDeparture, "KSEA");
    EXPECT_EQ(app.flightTime.lastDestination, "KPDX");
    EXPECT_EQ(app.flightTime.groundSecondsUsed, 730);  // half to even
    EXPECT_EQ(app.movie.reportsUntilMovie, 999);
    EXPECT_TRUE(t.p.dialogs.shown.empty());  // neither the bids refresh nor the congratulation on Start

    app.frmFlightwire.click(app.mainWindow.cmdStop);
    EXPECT_FALSE(t.p.tickTimer.enabled());
    EXPECT_EQ(app.schedule.ticksSinceReport, 0);
    EXPECT_TRUE(app.mainWindow.frameOptions.visible);
}

TEST_F(StartStopTest, StartSendsAReportLeftUnacceptedFirstAndOnce) {
    const std::string pending = "http://sv.test/applet/dr.asp?AA=1234&AB=SCH&PSWRD=p%26w";
    t.p.files.put("C:\\Users\\pilot\\Flightwire\\pending-report.txt", pending + "\r\n");
    t.p.webPages.reply(kLoginPrefix, {PilotPage("1234", "")});
    t.p.reports.replySequence("http://sv.test/applet/dr.asp", {{"down"}, {"[No Errors- data entered successfully]"}});
    app.frmFlightwire.setValue(app.mainWindow.optFltType[2], 1);
    app.schedule.sendIntervalMin = 5;
    app.frmFlightwire.click(app.mainWindow.cmdStart);
    // Before the first tick, the report goes first, again until it is accepted, and then only once.
    ASSERT_EQ(t.p.reports.requests, std::vector<std::string>(2, pending));
    EXPECT_FALSE(t.p.files.exists("C:\\Users\\pilot\\Flightwire\\pending-report.txt"));
    EXPECT_TRUE(t.p.tickTimer.enabled());
    app.frmFlightwire.click(app.mainWindow.cmdStop);
    app.frmFlightwire.click(app.mainWindow.cmdStart);
    EXPECT_EQ(t.p.reports.requests.size(), 2u);
}

TEST_F(StartStopTest, AClickNeverCancelsAReportInFlight) {
    // Verify, then Stop and Start, pressed while the report is out: the report arrives, no alarm,
    // and each click does what it always does.
    t.p.webPages.reply(kLoginPrefix, {PilotPage("1234", kBids)});
    t.p.reports.reply("http://sv.test/applet/dr.asp", {"[No Errors- data entered successfully]"});
    app.frmFlightwire.setValue(app.mainWindow.optFltType[2], 1);
    int clicks = 0;
    t.p.reports.onFetch = [&](const std::string&) {
        if (clicks++ > 0) return;
        app.frmFlightwire.click(app.mainWindow.cmdVerifyPilot);
        app.frmFlightwire.click(app.mainWindow.cmdStop);
        app.frmFlightwire.click(app.mainWindow.cmdStart);
    };
    SendReport(app, "http://sv.test/applet/dr.asp?AA=1234");
    EXPECT_EQ(t.p.reports.requests.size(), 1u);
    EXPECT_EQ(app.mainWindow.lblLastSent.text.rfind("Data sent: ", 0), 0u);
    EXPECT_EQ(app.mainWindow.picDataComm.backColor, colours::Green);
    EXPECT_TRUE(t.p.windows.keys.empty());  // the simulator was not paused
    ASSERT_EQ(t.p.dialogs.shown.size(), 1u);
    EXPECT_TRUE(text::StartsWith(t.p.dialogs.shown[0].text, "Congratualtions!"));
    EXPECT_EQ(app.mainWindow.lblPILNO.text, "1234");
    EXPECT_TRUE(t.p.tickTimer.enabled());
}

}  // namespace
}  // namespace fw::monitor
