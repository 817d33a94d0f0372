// Pilot verification, open bids, flight type, start and stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "account/account.h"
#include "account/flight_type.h"
#include "account/verify.h"
#include "common/text.h"
#include "monitor/sending.h"
#include "monitor/start_stop.h"
#include "test_platform.h"

namespace fw::account {
namespace {

using test::HttpReply;

const char* kLoginPrefix = "http://sv.test/Operations/flightwire/main.asp?username=";

std::string PilotPage(const std::string& number, const std::string& bidsBlock) {
    return "<html><body><td>Welcome</td><p>Pilot Number: x</p><td>>Pilot Number: <b>" + number + "</b></td>\r\n" +
           bidsBlock + "</body></html>";
}

const std::string kBids =
    "[open bids]<table><tr><td>Route ID: <b>SV1234</b> Expires 12/20/2026</td></tr>\r\n"
    "<tr><td>Route ID: </td> Expires 12/21/2026</td></tr>\r\n"  // no route id: skipped
    "<tr><td>Route ID: <b>SV77=A</b> Expires 01/02/2027</td></tr></table>";

struct AccountTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    void SetUp() override {
        WireAccount(app);
        monitor::WireStartStop(app);
        app.ctl("txtUSERNAME").text = " demo ";
        app.ctl("txtPSWRD").text = "pw";
    }
};

TEST_F(AccountTest, VerificationReadsThePilotNumberAndFetchesTheBids) {
    t.p.inet1.reply(kLoginPrefix, {PilotPage("1234", kBids)});
    app.frmFlightwire.click("cmdVerifyPilot");
    EXPECT_EQ(t.p.inet1.requests.front(), "http://sv.test/Operations/flightwire/main.asp?username=demo&pswrd=pw");
    EXPECT_EQ(app.ctl("lblPILNO").text, "1234");
    EXPECT_TRUE(app.st.blnVerified);
    EXPECT_EQ(app.ctl("txtPSWRD").passwordChar, '*');
    ASSERT_EQ(t.p.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.p.dialogs.shown[0].text,
              "Congratualtions!\r\nSince your username and password was verified successfully\r\nyou now have "
              "permission to use this progam.");
    EXPECT_EQ(app.ctl("cmbOpenBids").items, (std::vector<std::string>{"SV1234", "SV77"}));
    EXPECT_EQ(app.ctl("cmbOpenBids").text, "SV1234");
    EXPECT_EQ(app.ctl("txtSelOpenBid").text, "Expires 12/20/2026");
    EXPECT_FALSE(app.ctl("cmdShowURL").visible);
}

TEST_F(AccountTest, VerificationFailures) {
    // An empty number, then a server that does not answer: the earlier result stands.
    t.p.inet1.reply(kLoginPrefix, {PilotPage("", "")});
    app.st.blnVerified = true;
    app.frmFlightwire.click("cmdVerifyPilot");
    EXPECT_FALSE(app.st.blnVerified);
    EXPECT_EQ(t.p.dialogs.shown.back().text,
              "Username and Password was NOT verified - program can NOT be run until it is verified.");
    EXPECT_EQ(app.ctl("txtPSWRD").passwordChar, '\0');

    app.st.blnVerified = true;
    t.p.inet1.reply(kLoginPrefix, {PilotPage("1234", ""), "HTTP/1.0 200 OK\r\n"});
    app.frmFlightwire.click("cmdVerifyPilot");
    EXPECT_TRUE(app.st.blnVerified);
    EXPECT_EQ(t.p.dialogs.shown.back().text,
              "Sorry, but it appears the Skyvale website is currently unavailable.\r\nPlease try again later.");
}

TEST_F(AccountTest, LoginBidsAndStartEncodeTheCredentialsOnTheWire) {
    // Verify, the bids refresh after it, and Start's own verification all send the same login.
    t.p.inet1.reply(kLoginPrefix, {PilotPage("1234", kBids)});
    app.ctl("txtUSERNAME").text = " jo doe ";
    app.ctl("txtPSWRD").text = "de#mo&x+1%";
    app.frmFlightwire.setValue("optFltType", 2, 1);
    app.frmFlightwire.click("cmdVerifyPilot");
    // The address as built keeps the text as typed.
    EXPECT_EQ(app.st.strURL, std::string(kLoginPrefix) + "jo doe&pswrd=de#mo&x+1%");
    app.frmFlightwire.click("cmdStart");
    const std::string wire = std::string(kLoginPrefix) + "jo%20doe&pswrd=de%23mo%26x%2B1%25";
    ASSERT_GE(t.p.inet1.requests.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(t.p.inet1.requests[i], wire) << i;
    EXPECT_TRUE(app.st.blnVerified);
    EXPECT_TRUE(t.p.timer1.enabled());
}

TEST_F(AccountTest, AdministratorNamesMustMatchUntrimmed) {
    t.p.inet1.reply(kLoginPrefix, {PilotPage("1", "")});
    app.ctl("txtUSERNAME").text = "svadmin";
    app.frmFlightwire.click("cmdVerifyPilot");
    EXPECT_TRUE(app.ctl("cmdShowURL").visible);
    app.ctl("txtUSERNAME").text = " svadmin";
    app.frmFlightwire.click("cmdVerifyPilot");
    EXPECT_FALSE(app.ctl("cmdShowURL").visible);
}

TEST_F(AccountTest, BidPagesWithoutBids) {
    t.p.inet1.reply(kLoginPrefix, {"<html>no marker</html>"});
    GetOpenBids(app);
    EXPECT_TRUE(app.ctl("cmbOpenBids").items.empty());
    EXPECT_EQ(app.ctl("txtSelOpenBid").text, "");
    t.p.inet1.reply(kLoginPrefix, {"[open bids] nothing here"});
    GetOpenBids(app);
    EXPECT_EQ(app.ctl("txtSelOpenBid").text, "You currently don't have any open bids. So only non BID flts are allowed.");
}

TEST_F(AccountTest, FlightTypeCaptionsAndBidControls) {
    app.ctl("cmbOpenBids").text = "SV1234";
    app.frmFlightwire.click("optFltType", 1);
    EXPECT_EQ(app.st.strFltTypeCaption, "TREK Flight: \r\nSV1234");
    EXPECT_EQ(app.ctl("frameCurrData").text, "TREK Flight: \r\nSV1234");
    EXPECT_EQ(app.ctl("imgFltTypeSel").tag, "http://sv.test/Operations/trek/TREKMain.asp");
    app.frmFlightwire.click("optFltType", 3);
    EXPECT_EQ(app.st.strFltTypeCaption, "Personal Flight");
    EXPECT_FALSE(app.ctl("cmbOpenBids").visible);
    app.frmFlightwire.click("imgFltTypeSel");
    EXPECT_EQ(t.p.shell.opened.back(), "http://sv.test/Operations/PERSONAL/PERMAIN.asp");
}

TEST_F(AccountTest, StartRefusesABidFlightWithoutBidsAndEndsIdle) {
    t.p.inet1.reply(kLoginPrefix, {PilotPage("1234", "")});
    app.frmFlightwire.click("cmdStart");
    EXPECT_TRUE(app.st.blnVerified);
    EXPECT_FALSE(t.p.timer1.enabled());
    EXPECT_TRUE(app.ctl("cmdStart").enabled);
    EXPECT_FALSE(app.ctl("cmdStop").enabled);
    EXPECT_EQ(app.ctl("txtPilotInfo").text, "Program is stopped.");
    EXPECT_EQ(app.ctl("picDataComm").backColor, colours::Yellow);
    EXPECT_TRUE(text::StartsWith(t.p.dialogs.shown.back().text, "You selected you are flying a BID/TREK flight"));
}

TEST_F(AccountTest, StartRestoresTheLastFlightAndStartsTheTimer) {
    t.p.inet1.reply(kLoginPrefix, {PilotPage("1234", "")});
    t.p.settings.set("Flightwire", "Last", "Orig", "KSEA");
    t.p.settings.set("Flightwire", "Last", "Dest", "KPDX");
    t.p.settings.set("Flightwire", "OnGround", "Used", "730.5");
    app.frmFlightwire.setValue("optFltType", 2, 1);
    app.st.intSendInt = 5;
    app.frmFlightwire.click("cmdStart");
    EXPECT_TRUE(t.p.timer1.enabled());
    EXPECT_FALSE(app.ctl("cmdStart").enabled);
    EXPECT_TRUE(app.ctl("cmdStop").enabled);
    EXPECT_FALSE(app.ctl("frameOptions").visible);
    EXPECT_EQ(app.st.strLastOrig, "KSEA");
    EXPECT_EQ(app.st.strLastDest, "KPDX");
    EXPECT_EQ(app.st.intGroundSecsUsed, 730);  // half to even
    EXPECT_EQ(app.st.intMovieCnt, 999);
    EXPECT_TRUE(t.p.dialogs.shown.empty());  // neither the bids refresh nor the congratulation on Start

    app.frmFlightwire.click("cmdStop");
    EXPECT_FALSE(t.p.timer1.enabled());
    EXPECT_EQ(app.st.intTicksSinceSend, 0);
    EXPECT_TRUE(app.ctl("frameOptions").visible);
}

TEST_F(AccountTest, StartSendsAReportLeftUnacceptedFirstAndOnce) {
    const std::string pending = "http://sv.test/applet/dr.asp?AA=1234&AB=SCH&PSWRD=p%26w";
    t.p.files.put("C:\\Users\\pilot\\Flightwire\\pending-report.txt", pending + "\r\n");
    t.p.inet1.reply(kLoginPrefix, {PilotPage("1234", "")});
    t.p.inetReport.replySequence("http://sv.test/applet/dr.asp",
                                 {{"down"}, {"[No Errors- data entered successfully]"}});
    app.frmFlightwire.setValue("optFltType", 2, 1);
    app.st.intSendInt = 5;
    app.frmFlightwire.click("cmdStart");
    // Before the first tick, the report goes first, again until it is accepted, and then only once.
    ASSERT_EQ(t.p.inetReport.requests, std::vector<std::string>(2, pending));
    EXPECT_FALSE(t.p.files.exists("C:\\Users\\pilot\\Flightwire\\pending-report.txt"));
    EXPECT_TRUE(t.p.timer1.enabled());
    app.frmFlightwire.click("cmdStop");
    app.frmFlightwire.click("cmdStart");
    EXPECT_EQ(t.p.inetReport.requests.size(), 2u);
}

TEST_F(AccountTest, AClickNeverCancelsAReportInFlight) {
    // Verify, then Stop and Start, pressed while the report is out: the report arrives, no alarm,
    // and each click does what it always does.
    t.p.inet1.reply(kLoginPrefix, {PilotPage("1234", kBids)});
    t.p.inetReport.reply("http://sv.test/applet/dr.asp", {"[No Errors- data entered successfully]"});
    app.frmFlightwire.setValue("optFltType", 2, 1);
    int clicks = 0;
    t.p.inetReport.onFetch = [&](const std::string&) {
        if (clicks++ > 0) return;
        app.frmFlightwire.click("cmdVerifyPilot");
        app.frmFlightwire.click("cmdStop");
        app.frmFlightwire.click("cmdStart");
    };
    monitor::SendReport(app, "http://sv.test/applet/dr.asp?AA=1234");
    EXPECT_EQ(t.p.inetReport.requests.size(), 1u);
    EXPECT_EQ(app.ctl("lblLastSent").text.rfind("Data sent: ", 0), 0u);
    EXPECT_EQ(app.ctl("picDataComm").backColor, colours::Green);
    EXPECT_TRUE(t.p.windows.keys.empty());  // the simulator was not paused
    ASSERT_EQ(t.p.dialogs.shown.size(), 1u);
    EXPECT_TRUE(text::StartsWith(t.p.dialogs.shown[0].text, "Congratualtions!"));
    EXPECT_EQ(app.ctl("lblPILNO").text, "1234");
    EXPECT_TRUE(t.p.timer1.enabled());
}

}  // namespace
}  // namespace fw::account
