// The estimated flight time from the time-and-distance page.
#include "simdata/estimate.h"

#include <gtest/gtest.h>

#include <string>

#include "test_platform.h"

namespace fw::simdata {
namespace {

// Replies are keyed by this prefix; each request is the prefix followed by the query.
const std::string kBase = "http://td.test/Time-Distance.asp?";

// The trip time sits between "Trip Time:</b>" and " (includes flying time only)"; without that
// closing text there is no estimate.
std::string TripPage(const std::string& tripTime) {
    return "<table>\r\n<tr><td><b>Distance:</b> 122 nm</td></tr>\r\n<tr><td><b>Trip Time:</b> " + tripTime +
           " (includes flying time only)</td></tr>\r\n</table>\r\n";
}

struct EstimateTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
};

TEST_F(EstimateTest, TripTimeInDecimalHoursWithTheAllowance) {
    const struct {
        std::string tripTime;
        float hours;
    } cases[] = {
        {"0:45", 0.95f},                         // 0.75 + 0.2
        {"3:25", 3.62f},                         // 3 + .42 + 0.2
        {"1:00", 1.2f},      {"12:59", 13.18f},  // .983 rounds to .98
        {" 2 : 05 ", 2.28f},                     // spaces around the numbers
        {"1:75", 2.45f},                         // a minute count above 59 still adds up
        {"2 hours", 0},                          // no colon
        {":30", 0.7f},                           // no hours
    };
    // The estimate is hours + minutes/60, rounded to two decimals, + 0.2. For example, "12:59"
    // gives 12 + .98 + .2 = 13.18, "1:75" gives 1 + 1.25 + .2 = 2.45 and ":30" gives 0 + .5 + .2 =
    // 0.7. Text without a colon gives 0, with no allowance.
    for (const auto& c : cases) {
        t.p.webPages.reply(kBase, {TripPage(c.tripTime)});
        app.identity.cruiseSpeedKt = 450;
        EXPECT_NEAR(EstimateFlightTime(app, "KSEA", "KPDX"), c.hours, 1e-4) << c.tripTime;
    }
}

TEST_F(EstimateTest, RequestCarriesCodesAndCruiseSpeed) {
    const struct {
        float speed;
        const char* sent;
        float after;
    } cases[] = {
        {450, "450", 450},       {800, "800", 800}, {801, "390", 390}, {100, "390", 390},
        {100.5f, "101", 100.5f}, {0, "390", 390},   {-50, "390", 390},
    };
    // A speed not above 100 or above 800 is replaced by 390, both in the request and in the stored
    // speed. 100.5 is sent rounded as "101" but stored unchanged, and each call cancels the page
    // request once.
    for (const auto& c : cases) {
        t.p.webPages.reply(kBase, {TripPage("1:00")});
        app.identity.cruiseSpeedKt = c.speed;
        const int cancelsBefore = t.p.webPages.cancels;
        EstimateFlightTime(app, "KSEA", "kpdx");
        const std::string want = kBase + "DepartureCode=KSEA&ArrivalCode=kpdx&AirSpeed=" + c.sent;
        EXPECT_EQ(t.p.webPages.requests.back(), want) << c.speed;
        EXPECT_EQ(t.p.webPages.lastRequestDecoded(), want);
        EXPECT_FLOAT_EQ(app.identity.cruiseSpeedKt, c.after);
        EXPECT_EQ(t.p.webPages.cancels, cancelsBefore + 1);
    }
    // Codes from a hand-edited plan reach the page as typed, and add no value of their own.
    t.p.webPages.reply(kBase, {TripPage("1:00")});
    app.identity.cruiseSpeedKt = 450;
    // '&', space and '#' are sent as %26, %20 and %23; the decoded request shows them as typed.
    EstimateFlightTime(app, "K&SEA", "KP #X");
    EXPECT_EQ(t.p.webPages.requests.back(), kBase + "DepartureCode=K%26SEA&ArrivalCode=KP%20%23X&AirSpeed=450");
    EXPECT_EQ(t.p.webPages.lastRequestDecoded(), kBase + "DepartureCode=K&SEA&ArrivalCode=KP #X&AirSpeed=450");
}

TEST_F(EstimateTest, NoEstimateFromAFailedOrStrangeReply) {
    const struct {
        const char* name;
        test::HttpReply reply;
        bool answered;
    } cases[] = {
        {"HTTP/1.0 status line", {TripPage("1:00"), "HTTP/1.0 200 OK\r\n"}, true},
        {"server error", {TripPage("1:00"), "HTTP/1.1 500 Internal Server Error\r\n"}, true},
        {"no trip time on the page", {"<p><b>Sorry:</b> unknown airport code</p>\r\n"}, true},
        {"trip time without its end marker", {"<b>Trip Time:</b> 1:00\r\n"}, true},
        {"empty body", {""}, true},
        {"no reply at all", {}, false},
    };
    // A fresh TestApp per case keeps no reply queued from an earlier case. An HTTP/1.0 status line
    // or a 500 gives 0 even over a valid page.
    for (const auto& c : cases) {
        test::TestApp fresh;
        if (c.answered) fresh.p.webPages.reply(kBase, c.reply);
        fresh.app.identity.cruiseSpeedKt = 450;
        EXPECT_EQ(EstimateFlightTime(fresh.app, "KSEA", "KPDX"), 0.0f) << c.name;
    }
}

TEST_F(EstimateTest, ReplyReplacesTheWorkingTextAndHeaders) {
    t.p.webPages.reply(kBase, {TripPage("1:30"), "HTTP/1.1 200 OK\r\nServer: td\r\n"});
    // Preset to show that the reply replaces the working text instead of adding to it.
    app.wt.txtResults = "[flight file]\r\n";
    app.identity.cruiseSpeedKt = 450;
    EXPECT_NEAR(EstimateFlightTime(app, "KSEA", "KPDX"), 1.7f, 1e-4);
    EXPECT_EQ(app.wt.txtResults, TripPage("1:30"));
    EXPECT_EQ(t.p.webPages.responseHeaders(), "HTTP/1.1 200 OK\r\nServer: td\r\n");
}

}  // namespace
}  // namespace fw::simdata
