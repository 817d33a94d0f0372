// Send interval and required version from the organisation's server; the refresh timer.
#include "account/send_interval.h"

#include <gtest/gtest.h>

#include "test_platform.h"

namespace fw::account {
namespace {

using test::HttpReply;

// The one page both the send interval and the required version are read from.
constexpr const char* kPage = "http://sv.test/Admin/flw.asp";
constexpr const char* kUnavailableText =
    "Sorry, but it appears the Skyvale website is currently unavailable.\r\nPlease try again later.";

// The interval is followed directly by "</font>", and the expected value 7 shows that the tag is
// not taken as part of it. A "\r\n" separates it from the version row.
std::string IntervalPage(const std::string& interval, const std::string& version) {
    return "<html><table><tr><td>SENDINT: " + interval + "</font></td></tr>\r\n<tr><td>VERSION: " + version +
           "</td></tr></table></html>";
}

struct SendIntervalTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    // The send interval is reported to the pilot as the tool tip of txtPilotInfo.
    const std::string& tip() { return app.mainWindow.txtPilotInfo.toolTip; }
};

TEST_F(SendIntervalTest, ReadsTheIntervalAndShowsItAsToolTip) {
    t.p.webPages.reply(kPage, {IntervalPage("7", "2.00")});
    FetchSendInterval(app);
    ASSERT_EQ(t.p.webPages.requests.size(), 1u);
    EXPECT_EQ(t.p.webPages.requests[0], kPage);
    EXPECT_EQ(app.schedule.sendIntervalMin, 7);
    EXPECT_EQ(app.schedule.serverVersion, "2.00");
    EXPECT_TRUE(app.schedule.serverReached);
    EXPECT_EQ(tip(), "data sent every 7 mins.");
    EXPECT_TRUE(t.p.dialogs.shown.empty());
    // The server names 2.00, the program's own version here, so there is no dialog and no close.
    EXPECT_FALSE(t.p.process.closeRequested);
}

// Zero, text, negative and empty values all fall back to 5 minutes. A value of 1 gets the singular
// wording. Fractions round half to even, so 2.5 gives 2 and 3.5 gives 4. Surrounding spaces are
// ignored.
TEST_F(SendIntervalTest, UnusableIntervalsGiveFiveMinutes) {
    const struct {
        const char* text;
        int minutes;
        const char* tip;
    } cases[] = {
        {"0", 5, "data sent every 5 mins."},   {"abc", 5, "data sent every 5 mins."},
        {"-3", 5, "data sent every 5 mins."},  {"", 5, "data sent every 5 mins."},
        {"1", 1, "data sent once a min."},     {"2.5", 2, "data sent every 2 mins."},  // half to even
        {"3.5", 4, "data sent every 4 mins."}, {" 10 ", 10, "data sent every 10 mins."},
    };
    for (const auto& c : cases) {
        t.p.webPages.reply(kPage, {IntervalPage(c.text, "2.00")});
        FetchSendInterval(app);
        EXPECT_EQ(app.schedule.sendIntervalMin, c.minutes) << c.text;
        EXPECT_EQ(tip(), c.tip) << c.text;
    }
}

// These cases show numeric, not textual, comparison. "10.00" is newer than "9.00", "2" equals
// "2.00", and "2.1" is newer than "2.05" because 2.1 > 2.05. Leading zeros change nothing, and
// values past 2147483647 or 20 digits long still compare correctly.
TEST_F(SendIntervalTest, VersionsCompareAsNumbers) {
    const struct {
        const char* server;
        const char* own;
        bool newer;
    } cases[] = {
        {"2.01", "2.00", true},
        {"2.00", "2.00", false},
        {"1.99", "2.00", false},
        {"10.00", "9.00", true},
        {"9.00", "10.00", false},
        {"3.00", "2.99", true},
        {"2.10", "2.09", true},
        {"2", "2.00", false},
        // One-digit revisions are the decimals they are; numbers beyond any integer range compare too.
        {"2.1", "2.05", true},
        {"2.05", "2.1", false},
        {"2.10", "2.1", false},
        {"002.00", "2.00", false},
        {"2147483648.00", "2.00", true},
        {"2.00", "2147483648.00", false},
        {"99999999999999999999.00", "2.00", true},
        {"2.00001", "2.00", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNewerVersion(c.server, c.own), c.newer) << c.server << " vs " << c.own;
}

TEST_F(SendIntervalTest, NewerServerVersionEndsTheProgram) {
    t.p.webPages.reply(kPage, {IntervalPage("5", "2.01")});
    FetchSendInterval(app);
    ASSERT_EQ(t.p.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.p.dialogs.shown[0].title, "New Flightwire version is required");
    EXPECT_EQ(t.p.dialogs.shown[0].text,
              "A new required version of Flightwire (v2.01) is available.\r\n"
              "Please download and replace your current version (v2.00)\r\n"
              "so you can take advantage of the latest enhancements,\r\n"
              "changes, and fixes.\r\n"
              "You can download the latest version from\r\n"
              "http://sv.test/home/FLWAbout.asp\r\n"
              "\r\n"
              "Press OK to end program...");
    // After the dialog naming both versions, the program asks to close.
    EXPECT_TRUE(t.p.process.closeRequested);
}

// An own major version of 9 against a server's "10.00" must be older, whereas the texts compared
// character by character would put "9" after "1".
TEST_F(SendIntervalTest, TwoDigitMajorVersionIsNewerThanOneDigit) {
    Config cfg = test::TestConfig();
    cfg.versionMajor = 9;
    test::TestApp nine(cfg);
    nine.p.webPages.reply(kPage, {IntervalPage("5", "10.00")});
    FetchSendInterval(nine.app);
    EXPECT_TRUE(nine.p.process.closeRequested);
    ASSERT_EQ(nine.p.dialogs.shown.size(), 1u);
    EXPECT_EQ(nine.p.dialogs.shown[0].title, "New Flightwire version is required");
}

TEST_F(SendIntervalTest, VersionIsCheckedUntilTheServerHasNamedOne) {
    // "none" is not stored as a version, so the check stays open for a later page.
    t.p.webPages.reply(kPage, {IntervalPage("5", "none")});
    FetchSendInterval(app);
    EXPECT_EQ(app.schedule.serverVersion, "");
    t.p.webPages.reply(kPage, {IntervalPage("5", "2.00")});
    FetchSendInterval(app);
    EXPECT_EQ(app.schedule.serverVersion, "2.00");
    // Once known, later announcements are not checked again.
    t.p.webPages.reply(kPage, {IntervalPage("5", "3.00")});
    FetchSendInterval(app);
    EXPECT_EQ(app.schedule.serverVersion, "2.00");
    EXPECT_FALSE(t.p.process.closeRequested);
    EXPECT_TRUE(t.p.dialogs.shown.empty());
}

TEST_F(SendIntervalTest, UnavailableMessageOnlyUntilTheServerHasAnsweredOnce) {
    // No reply, then a reply that is not "HTTP/1.1 200 OK": interval 0 and the message each time.
    FetchSendInterval(app);
    EXPECT_EQ(app.schedule.sendIntervalMin, 0);
    EXPECT_EQ(tip(), "Skyvale is currently unavailable to receive data");
    // An HTTP/1.0 status line is rejected just like no reply: the interval drops to 0 and the
    // message appears a second time.
    t.p.webPages.reply(kPage, {IntervalPage("5", "2.00"), "HTTP/1.0 200 OK\r\n"});
    FetchSendInterval(app);
    EXPECT_EQ(app.schedule.sendIntervalMin, 0);
    ASSERT_EQ(t.p.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.p.dialogs.shown[0].text, kUnavailableText);
    EXPECT_EQ(t.p.dialogs.shown[1].text, kUnavailableText);

    t.p.webPages.reply(kPage, {IntervalPage("5", "2.00")});
    FetchSendInterval(app);
    EXPECT_EQ(app.schedule.sendIntervalMin, 5);

    // Down again: the interval falls back to 0, the tip says so, no more message boxes.
    t.p.webPages.replies.clear();
    FetchSendInterval(app);
    EXPECT_EQ(app.schedule.sendIntervalMin, 0);
    EXPECT_EQ(tip(), "Skyvale is currently unavailable to receive data");
    EXPECT_EQ(t.p.dialogs.shown.size(), 2u);
}

TEST_F(SendIntervalTest, RefreshTimerRunsEveryTwentyMinutesOutsideTicks) {
    t.p.webPages.reply(kPage, {IntervalPage("5", "2.00")});
    // The counter runs once per call. Calls 1 to 19 fetch nothing, and the 20th fetches and resets
    // the counter to 0.
    for (int i = 0; i < 19; ++i) RefreshSendInterval(app);
    EXPECT_TRUE(t.p.webPages.requests.empty());
    RefreshSendInterval(app);
    EXPECT_EQ(t.p.webPages.requests.size(), 1u);
    EXPECT_EQ(app.schedule.intervalCheckTicks, 0);

    // During a tick the refresh waits, and runs on the first minute after it.
    app.schedule.intervalCheckTicks = 19;
    app.schedule.inTick = true;
    RefreshSendInterval(app);
    RefreshSendInterval(app);
    EXPECT_EQ(t.p.webPages.requests.size(), 1u);
    app.schedule.inTick = false;
    RefreshSendInterval(app);
    EXPECT_EQ(t.p.webPages.requests.size(), 2u);

    // The tick's forced refresh: 99 runs it at once.
    app.schedule.intervalCheckTicks = 99;
    RefreshSendInterval(app);
    EXPECT_EQ(t.p.webPages.requests.size(), 3u);
}

}  // namespace
}  // namespace fw::account
