// Pilot verification, open bids, flight type, and the login that Start sends.
#include "account/account.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "account/flight_type.h"
#include "account/verify.h"
#include "common/text.h"
#include "monitor/start_stop.h"
#include "pilot_pages.h"
#include "test_platform.h"

namespace fw::account {
namespace {

using test::HttpReply;

using test::kBids;
using test::kLoginPrefix;
using test::PilotPage;

// Each test starts with the account and the start/stop handlers wired, so that a click on Start
// runs its own verification, and with a username padded by spaces on both sides.
struct AccountTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    void SetUp() override {
        WireAccount(app);
        monitor::WireStartStop(app);  // Start verifies the login too
        app.mainWindow.txtUSERNAME.text = " demo ";
        app.mainWindow.txtPSWRD.text = "pw";
    }
};

// A single login page answers with pilot number 1234 and the bids. The request carries the name
// trimmed to "demo", and the password box switches to '*'. The first bid, SV1234, is selected and
// its expiry is shown. cmdShowURL stays hidden because "demo" is not an administrator name.
TEST_F(AccountTest, VerificationReadsThePilotNumberAndFetchesTheBids) {
    t.p.webPages.reply(kLoginPrefix, {PilotPage("1234", kBids)});
    app.frmFlightwire.click(app.mainWindow.cmdVerifyPilot);
    EXPECT_EQ(t.p.webPages.requests.front(), "http://sv.test/Operations/flightwire/main.asp?username=demo&pswrd=pw");
    EXPECT_EQ(app.mainWindow.lblPILNO.text, "1234");
    EXPECT_TRUE(app.pilot.verified);
    EXPECT_EQ(app.mainWindow.txtPSWRD.passwordChar, '*');
    ASSERT_EQ(t.p.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.p.dialogs.shown[0].text,
              "Congratualtions!\r\nSince your username and password was verified successfully\r\nyou now have "
              "permission to use this progam.");
    EXPECT_EQ(app.mainWindow.cmbOpenBids.items, (std::vector<std::string>{"SV1234", "SV77"}));
    EXPECT_EQ(app.mainWindow.cmbOpenBids.text, "SV1234");
    EXPECT_EQ(app.mainWindow.txtSelOpenBid.text, "Expires 12/20/2026");
    EXPECT_FALSE(app.mainWindow.cmdShowURL.visible);
}

TEST_F(AccountTest, VerificationFailures) {
    // An empty number, then a server that does not answer: the earlier result stands.
    t.p.webPages.reply(kLoginPrefix, {PilotPage("", "")});
    // Verified is set beforehand so the test can show that a page with an empty pilot number
    // clears it. The same page also takes the '*' mask off the password.
    app.pilot.verified = true;
    app.frmFlightwire.click(app.mainWindow.cmdVerifyPilot);
    EXPECT_FALSE(app.pilot.verified);
    EXPECT_EQ(t.p.dialogs.shown.back().text,
              "Username and Password was NOT verified - program can NOT be run until it is verified.");
    EXPECT_EQ(app.mainWindow.txtPSWRD.passwordChar, '\0');

    app.pilot.verified = true;
    // The second element is the status line. "HTTP/1.0 200 OK" does not count as an answer here,
    // so verified stays true from the line above and the unavailable message is shown instead.
    t.p.webPages.reply(kLoginPrefix, {PilotPage("1234", ""), "HTTP/1.0 200 OK\r\n"});
    app.frmFlightwire.click(app.mainWindow.cmdVerifyPilot);
    EXPECT_TRUE(app.pilot.verified);
    EXPECT_EQ(t.p.dialogs.shown.back().text,
              "Sorry, but it appears the Skyvale website is currently unavailable.\r\nPlease try again later.");
}

TEST_F(AccountTest, LoginBidsAndStartEncodeTheCredentialsOnTheWire) {
    // Verify, the bids refresh after it, and Start's own verification all send the same login.
    t.p.webPages.reply(kLoginPrefix, {PilotPage("1234", kBids)});
    // Every character that needs encoding is used here. Encoded, the space becomes %20, # becomes
    // %23, & becomes %26, + becomes %2B and % becomes %25, while the spaces around the name are
    // still trimmed.
    app.mainWindow.txtUSERNAME.text = " jo doe ";
    app.mainWindow.txtPSWRD.text = "de#mo&x+1%";
    app.frmFlightwire.setValue(app.mainWindow.optFltType[2], 1);
    app.frmFlightwire.click(app.mainWindow.cmdVerifyPilot);
    // The address as built keeps the text as typed.
    EXPECT_EQ(t.p.webPages.lastRequestDecoded(), std::string(kLoginPrefix) + "jo doe&pswrd=de#mo&x+1%");
    app.frmFlightwire.click(app.mainWindow.cmdStart);
    const std::string wire = std::string(kLoginPrefix) + "jo%20doe&pswrd=de%23mo%26x%2B1%25";
    ASSERT_GE(t.p.webPages.requests.size(), 3u);
    // The first three requests come from Verify, the bids refresh that follows it, and Start's own
    // verification. The stream index is printed on a mismatch so the failing request can be told
    // apart.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(t.p.webPages.requests[i], wire) << i;
    EXPECT_TRUE(app.pilot.verified);
    // An enabled tick timer shows that Start went on to begin monitoring once its verification
    // succeeded.
    EXPECT_TRUE(t.p.tickTimer.enabled());
}

// The login request trims the name, but the administrator check does not. "svadmin" shows
// cmdShowURL, while " svadmin" hides it again.
TEST_F(AccountTest, AdministratorNamesMustMatchUntrimmed) {
    t.p.webPages.reply(kLoginPrefix, {PilotPage("1", "")});
    app.mainWindow.txtUSERNAME.text = "svadmin";
    app.frmFlightwire.click(app.mainWindow.cmdVerifyPilot);
    EXPECT_TRUE(app.mainWindow.cmdShowURL.visible);
    app.mainWindow.txtUSERNAME.text = " svadmin";
    app.frmFlightwire.click(app.mainWindow.cmdVerifyPilot);
    EXPECT_FALSE(app.mainWindow.cmdShowURL.visible);
}

// A page without the "[open bids]" text leaves both the list and the bid text empty. A page that
// has the text but lists no bids explains that only non-bid flights are allowed.
TEST_F(AccountTest, BidPagesWithoutBids) {
    t.p.webPages.reply(kLoginPrefix, {"<html>no marker</html>"});
    FetchOpenBids(app);
    EXPECT_TRUE(app.mainWindow.cmbOpenBids.items.empty());
    EXPECT_EQ(app.mainWindow.txtSelOpenBid.text, "");
    t.p.webPages.reply(kLoginPrefix, {"[open bids] nothing here"});
    FetchOpenBids(app);
    EXPECT_EQ(app.mainWindow.txtSelOpenBid.text,
              "You currently don't have any open bids. So only non BID flts are allowed.");
}

// Each option sets the caption and the image's tag. TREK puts the selected bid on a second line.
// Personal hides the bid list. Clicking the image then opens the address in its tag, which is the
// personal page at that point.
TEST_F(AccountTest, FlightTypeCaptionsAndBidControls) {
    app.mainWindow.cmbOpenBids.text = "SV1234";
    app.frmFlightwire.click(app.mainWindow.optFltType[1]);
    EXPECT_EQ(app.bids.flightTypeCaption, "TREK Flight: \r\nSV1234");
    EXPECT_EQ(app.mainWindow.frameCurrData.text, "TREK Flight: \r\nSV1234");
    EXPECT_EQ(app.mainWindow.imgFltTypeSel.tag, "http://sv.test/Operations/trek/TREKMain.asp");
    app.frmFlightwire.click(app.mainWindow.optFltType[3]);
    EXPECT_EQ(app.bids.flightTypeCaption, "Personal Flight");
    EXPECT_FALSE(app.mainWindow.cmbOpenBids.visible);
    app.frmFlightwire.click(app.mainWindow.imgFltTypeSel);
    EXPECT_EQ(t.p.shell.opened.back(), "http://sv.test/Operations/PERSONAL/PERMAIN.asp");
}

}  // namespace
}  // namespace fw::account
