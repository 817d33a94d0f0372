// Sending a report: success marker, retry with its alarm, time-outs, status; the condition notice.
#include "monitor/sending.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "monitor/report.h"
#include "monitor_fixture.h"

namespace fw::monitor {
namespace {

using test::MonitorTest;

// Given directly to SendReport. It is also the expected request and the content expected in the
// pending file.
const std::string kAddress = "http://sv.test/applet/dr.asp?AA=1234&AB=SCH";
// The alarm dialog's text, compared whole with its CR LF line breaks.
const std::string kAlarmText =
    "E R R O R: It is recommended that you PAUSE your flight, until the data communications\r\n"
    "color coded image turns green!  Otherwise, if you keep flying you will loose ALL this time forward!\r\n"
    "\r\n"
    "It will continue to try to send your last data every 30 seconds, if not resolved shortly\r\n"
    "Please contact the Flightwire maintainers at the Skyvale forums and let them know of the problem.\r\n"
    "Thank you and sorry for any inconvenience.   (Press OK to begin retrying to send last data)";

struct SendingTest : MonitorTest {
    // Every lblLastSent caption seen at a yield. This lets the error caption, shown only between
    // attempts, be checked after SendReport returns.
    std::set<std::string> captionsSeen;
    void SetUp() override {
        MonitorTest::SetUp();
        // onYield runs each time the code under test yields to the test platform's clock,
        // including during the waits between attempts.
        t.p.time.onYield = [this] { captionsSeen.insert(app.ctl("lblLastSent").text); };
    }
    // Counts played sounds that are the beep file at volume -100. In these tests one is played per
    // failed attempt.
    int Beeps() const {
        int n = 0;
        for (const auto& p : t.p.ambientSounds.played) n += p.file == "C:\\FLW\\beep.wav" && p.volume == -100 ? 1 : 0;
        return n;
    }
};

TEST_F(SendingTest, ThreeFailuresThenSuccess) {
    // Time 0 is 10:00:00. With waits of at least 20 s, attempts come near 09:59:10, 09:59:30,
    // 09:59:50 and 10:00:10.
    t.p.time.ms = -50000;  // 09:59:10: the third failure falls before 10:00, the success after it
    // Replies are used one per request. A reply without the accepted marker counts as a failure,
    // including the first one, whose text is empty.
    t.p.reports.replySequence(test::kReportPrefix,
                              {{"", ""}, {"<html>Server Error</html>"}, {"Service Unavailable"}, {test::kAccepted}});
    SendReport(app, kAddress);

    // All four attempts resend the same address. The first gets the 300 time-out and each retry
    // gets 600.
    EXPECT_EQ(t.p.reports.requests, std::vector<std::string>(4, kAddress));
    EXPECT_EQ(t.p.reports.timeouts, (std::vector<int>{300, 600, 600, 600}));
    // Only the first failure of the run raises the dialog, and it has an empty title.
    ASSERT_EQ(t.p.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.p.dialogs.shown[0].text, kAlarmText);
    EXPECT_EQ(t.p.dialogs.shown[0].title, "");
    // One key entry, p to the simulator's window, is sent for the whole run.
    EXPECT_EQ(t.p.windows.keys, (std::vector<std::string>{"Microsoft Flight Simulator 2002:p"}));
    EXPECT_EQ(Beeps(), 3);
    // The error caption carries the failure time, 09:59. After the success it is replaced by the
    // 10:00 send time.
    EXPECT_TRUE(captionsSeen.count("SV Communication ERROR! 09:59"));
    EXPECT_EQ(app.ctl("lblLastSent").text, "Data sent: 10:00");
    // Success turns the indicator green and stamps its tooltip with the same time.
    EXPECT_EQ(app.ctl("picDataComm").backColor, colours::Green);
    EXPECT_EQ(app.ctl("picDataComm").toolTip, "Data Comm. status with Skyvale as of 10:00");
    // The pause is not undone, and the pilot's message stays.
    EXPECT_EQ(
        Info(),
        "Skyvale Communication ERROR, PAUSE your flight until it shows a GREEN indicator at upper right of panel.");
    // Three waits of 20 s between the four attempts.
    EXPECT_GE(t.p.time.ms + 50000, 60000);
}

// At some yield during the failed attempt the indicator is red; after the success it is green.
TEST_F(SendingTest, RedWhileFailing) {
    Control& indicator = app.ctl("picDataComm");
    std::set<Colour> colours;
    t.p.time.onYield = [&] { colours.insert(indicator.backColor); };
    t.p.reports.replySequence(test::kReportPrefix, {{"nope"}, {test::kAccepted}});
    SendReport(app, kAddress);
    EXPECT_TRUE(colours.count(colours::Red));
    EXPECT_EQ(indicator.backColor, colours::Green);
}

// A dialog and a key press come only on the first failure after the caption last showed success.
TEST_F(SendingTest, EveryRunOfFailuresRaisesTheAlarmOnce) {
    t.p.reports.replySequence(test::kReportPrefix, {{"down"}, {"down"}, {test::kAccepted}});
    SendReport(app, kAddress);
    EXPECT_EQ(t.p.dialogs.shown.size(), 1u);

    t.p.reports.replySequence(test::kReportPrefix, {{test::kAccepted}});
    SendReport(app, kAddress);
    EXPECT_EQ(t.p.dialogs.shown.size(), 1u);

    // After a success the caption no longer holds the error: the next failure raises it again.
    t.p.reports.replySequence(test::kReportPrefix, {{"down"}, {test::kAccepted}});
    SendReport(app, kAddress);
    EXPECT_EQ(t.p.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.p.windows.keys.size(), 2u);
    EXPECT_EQ(Beeps(), 3);
    // Each report starts with the short time-out again.
    EXPECT_EQ(t.p.reports.timeouts, (std::vector<int>{300, 600, 600, 300, 300, 600}));
}

// Success is found by searching the whole reply for the marker, so surrounding HTML and warnings
// do not matter.
TEST_F(SendingTest, MarkerAnywhereInTheReplyCounts) {
    t.p.reports.reply(test::kReportPrefix,
                      {"<html><p>Warning: slow</p>\r\n<b>[No Errors- data entered successfully]</b> id=77</html>"});
    SendReport(app, kAddress);
    EXPECT_EQ(t.p.reports.requests.size(), 1u);
    EXPECT_TRUE(t.p.dialogs.shown.empty());
    EXPECT_EQ(app.ctl("lblLastSent").text, "Data sent: 10:00");
}

// Covers the full path through ReportStep. The request sent is exactly BuildReport's wireAddress,
// while lastAddress keeps the unencoded form.
TEST_F(SendingTest, ValuesReachTheServerIntactOnTheWire) {
    app.ctl("txtPSWRD").text = "p&ss #1%+";
    // Non-zero validMinutes and a position that differs from the empty last position let the gate
    // send.
    app.flightTime.validMinutes = 2.5f;
    app.snapshot.latitudeText = "N047.25.53.29";
    app.snapshot.longitudeText = "W122.18.32.00";
    app.snapshot.aircraftTitle = "Learjet 45 & Co";
    TickData tick;
    ReportStep(app, tick);
    ASSERT_EQ(ReportsSent(), 1);
    const std::string& sent = t.p.reports.requests.back();
    EXPECT_EQ(sent, BuildReport(app, tick).wireAddress());
    EXPECT_NE(sent.find("&BH=Learjet%2045%20%26%20Co&"), std::string::npos) << sent;
    EXPECT_TRUE(sent.ends_with("&PSWRD=p%26ss%20%231%25%2B")) << sent;
    // What is remembered (and shown to administrators) is the address as built.
    EXPECT_TRUE(app.schedule.lastAddress.ends_with("&PSWRD=p&ss #1%+"));
}

TEST_F(SendingTest, ClosingTheProgramEndsTheRetry) {
    // Closing the main window from inside the alarm dialog ends the retry loop before a second
    // request.
    t.p.dialogs.onShow = [&](const test::DialogRecord&) { app.closeMainWindow(); };
    t.p.reports.reply(test::kReportPrefix, {"down"});
    SendReport(app, kAddress);
    EXPECT_EQ(t.p.reports.requests.size(), 1u);
    // rfind at position 0 checks that the caption still starts with the error prefix; no send time
    // replaced it.
    EXPECT_EQ(app.ctl("lblLastSent").text.rfind("SV Communication ERROR! ", 0), 0u);
}

// Where a report waiting for acceptance is kept. A sibling with .part appended must not be left
// behind either.
const std::string kPendingFile = "C:\\Users\\pilot\\Flightwire\\pending-report.txt";

TEST_F(SendingTest, AReportNotYetAcceptedSurvivesACrash) {
    // The files as a crash would leave them: while the request is out (before or during the
    // server's answer), and after the accepted answer.
    std::map<std::string, test::MemoryFiles::Entry> atRequest;
    // Copied at every fetch, so after SendReport it holds the files as they stood during the last
    // request, the one that was accepted.
    t.p.reports.onFetch = [&](const std::string&) { atRequest = t.p.files.files; };
    t.p.reports.replySequence(test::kReportPrefix, {{"down"}, {test::kAccepted}});
    SendReport(app, kAddress);
    const std::map<std::string, test::MemoryFiles::Entry> afterAnswer = t.p.files.files;
    // The accepted answer deletes the pending file.
    EXPECT_FALSE(t.p.files.exists(kPendingFile));

    // files refers to the two maps above, which outlive the loop.
    struct Case {
        const char* name;
        const std::map<std::string, test::MemoryFiles::Entry>& files;
        int resent;
    } cases[] = {{"before or during the answer", atRequest, 1}, {"after the answer", afterAnswer, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a fresh app on the saved files, as after a restart.
        test::TestApp restarted;
        restarted.p.files.files = c.files;
        restarted.p.reports.reply(test::kReportPrefix, {test::kAccepted});
        // The first call sends the saved report, if there is one, and removes the file once it is
        // accepted. The second call therefore finds nothing to send.
        SendPendingReport(restarted.app);
        SendPendingReport(restarted.app);  // once sent, it is gone
        EXPECT_EQ(restarted.p.reports.requests, std::vector<std::string>(static_cast<std::size_t>(c.resent), kAddress));
        EXPECT_FALSE(restarted.p.files.exists(kPendingFile));
        EXPECT_FALSE(restarted.p.files.exists(kPendingFile + ".part"));
    }
}

TEST_F(SendingTest, AReportLeftByACloseOrAFullDiskIsHandledSafely) {
    // Closing during the retry leaves the report for the next Start.
    t.p.dialogs.onShow = [&](const test::DialogRecord&) { app.closeMainWindow(); };
    t.p.reports.reply(test::kReportPrefix, {"down"});
    SendReport(app, kAddress);
    // PendingReport reads back the saved address; a close during the retry leaves it in place.
    ASSERT_EQ(PendingReport(app), kAddress);

    // A close while the report is out ends it quietly, the report kept.
    test::TestApp closed;
    // A close during the fetch ends the send with no dialog and no key press, and the file stays.
    closed.p.reports.onFetch = [&](const std::string&) { closed.app.closeMainWindow(); };
    SendReport(closed.app, kAddress);
    EXPECT_TRUE(closed.p.dialogs.shown.empty());
    EXPECT_TRUE(closed.p.windows.keys.empty());
    EXPECT_EQ(PendingReport(closed.app), kAddress);

    // A file that holds anything but an address of the report page is not sent anywhere.
    for (const std::string bogus : {"http://elsewhere.test/applet/dr.asp?AA=1", "", "http://sv.test/other?x=1"}) {
        test::TestApp other;
        other.p.files.put(kPendingFile, bogus);
        SendPendingReport(other.app);
        EXPECT_TRUE(other.p.reports.requests.empty()) << bogus;
        EXPECT_FALSE(other.p.files.exists(kPendingFile)) << bogus;
    }

    // A disk that cannot hold the file still lets the report go, and leaves no half file behind.
    test::TestApp full;
    // A folder marked full makes the write fail. SendReport still sends, and leaves neither the
    // file nor its .part.
    full.p.files.fullFolders = {"C:\\Users\\pilot"};
    full.p.reports.reply(test::kReportPrefix, {test::kAccepted});
    SendReport(full.app, kAddress);
    EXPECT_EQ(full.p.reports.requests.size(), 1u);
    EXPECT_FALSE(full.p.files.exists(kPendingFile));
    EXPECT_FALSE(full.p.files.exists(kPendingFile + ".part"));
}

// In every row lastStatus takes the new condition. noNewData flips when the condition differs from
// the last one and is not Unload; otherwise it keeps its value.
TEST_F(SendingTest, ConditionNotice) {
    const struct {
        const char* last;
        const char* condition;
        bool flagBefore;
        bool flagAfter;
        const char* lastAfter;
    } cases[] = {
        {"", "Stop", false, true, "Stop"},         {"", "Good", true, false, "Good"},
        {"", "Unload", true, true, "Unload"},      {"Good", "Stop", true, false, "Stop"},
        {"Good", "Bad", false, true, "Bad"},       {"Good", "Good", true, true, "Good"},
        {"Bad", "Unload", false, false, "Unload"},
    };
    for (const auto& c : cases) {
        app.schedule.lastStatus = c.last;
        app.snapshot.noNewData = c.flagBefore;
        ShowConditionNotice(app, c.condition);
        EXPECT_EQ(app.snapshot.noNewData, c.flagAfter) << c.last << " -> " << c.condition;
        EXPECT_EQ(app.schedule.lastStatus, c.lastAfter) << c.last << " -> " << c.condition;
    }
}

// The tray click handler runs only when the app is in the tray, chkStopSysTray is 0 and the
// condition differs from lastStatus.
TEST_F(SendingTest, ConditionChangeRefreshesTheTrayIconOnlyWhileInTheTray) {
    int trayClicks = 0;
    app.frmFlightwire.on("cmdSysTray_Click", [&](int) { ++trayClicks; });
    // Outside the tray the change to Good fires nothing, but Good becomes lastStatus, so the Bad
    // that follows counts as a change.
    ShowConditionNotice(app, "Good");
    EXPECT_EQ(trayClicks, 0);

    app.layout.inTray = true;
    app.ctl("chkStopSysTray").value = 0;
    ShowConditionNotice(app, "Bad");
    EXPECT_EQ(trayClicks, 1);
    ShowConditionNotice(app, "Bad");  // no change
    EXPECT_EQ(trayClicks, 1);

    app.ctl("chkStopSysTray").value = 1;  // restored by a double click: stays out of the tray
    ShowConditionNotice(app, "Good");
    EXPECT_EQ(trayClicks, 1);
}

}  // namespace
}  // namespace fw::monitor
