// The monitoring loop end to end, with real parts: the save module stand-in flies a scripted flight in
// virtual time and writes its flight file into a simulator folder on disk; the client reads it through
// the host's files, and reports with the libcurl web client to the server stand-in on 127.0.0.1, which
// files the reports in SQLite. What the server filed is then held against what the client counted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "account/send_interval.h"
#include "common/text.h"
#include "flight_script.h"
#include "loopback_support.h"
#include "monitor/sending.h"
#include "monitor/snapshot.h"
#include "monitor/start_stop.h"
#include "monitor/tick.h"
#include "platform/curl/curl_http.h"
#include "platform/host/host_files.h"
#include "prefix.h"
#include "server.h"
#include "simdata/heading.h"
#include "store.h"
#include "test_platform.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
namespace sim = standin::sim;

constexpr int kTickMs = 12000;
constexpr int kSendIntervalMinutes = 1;
constexpr int kTicksPerInterval = kSendIntervalMinutes * 60000 / kTickMs;  // 5
constexpr const char* kRoute = "KSEA to KPDX";
constexpr const char* kUser = test::kDemoUser;
constexpr const char* kPassword = test::kDemoPassword;
constexpr std::int16_t kPilotNumber = test::kDemoPilotNumber;

using test::FiledReports;
using test::LoggedReportTargets;
using test::Row;
using test::SmallWav;

// One monitoring tick as the test saw it.
struct TickRecord {
    sim::FlightState state;  // what the flight file said
    sim::Controls controls;  // the simulator's switches while the file was written
    bool due = false;        // a report fell due on this tick
    std::int64_t filedBefore = 0, filedAfter = 0;
    std::int32_t validSecsAfter = 0;  // the client's `flightTime.validSecondsTotal` after the tick
    std::int64_t virtualMs = 0;       // virtual time the tick took
};

class FlightEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("fw-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_ / "FLW");

        standin::ServerOptions so;
        so.port = 0;
        so.site.dataDir = dir_ / "server";
        so.site.sendIntervalMinutes = kSendIntervalMinutes;
        server_ = std::make_unique<standin::StandinServer>(so);
        port_ = server_->start();

        const sim::InstallResult installed = sim::Install(dir_ / "prefix");
        fsFolder_ = installed.fsFolder;
        auto plan = test::InstalledPlan(fsFolder_, kRoute);
        ASSERT_TRUE(plan.has_value());
        script_ = std::make_unique<sim::FlightScript>(*plan, 3);
        writer_ =
            std::make_unique<sim::FlightFileWriter>(sim::Resolve(fsFolder_, "flights\\myflts\\Flightwire.FLT"), 0, 3);

        std::ofstream(dir_ / "FLW" / "beep.wav", std::ios::binary) << SmallWav();
        std::ofstream(dir_ / "FLW" / "click.wav", std::ios::binary) << SmallWav();

        app_ = std::make_unique<App>(svc_, test::LoopbackConfig(port_, dir_ / "FLW"));
        // The pilot confirms the aircraft's airline (the box's default, No, would keep looking).
        p_.dialogs.onShow = [this](const test::DialogRecord& box) {
            if (box.title == "Confirm Airline and Flight#" && p_.dialogs.answers.empty())
                p_.dialogs.answers.push_back(platform::Answer::Yes);
        };
        test::PrepareScheduledFlight(*app_, p_, fsFolder_, kTickMs);
    }

    void TearDown() override {
        app_.reset();
        server_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    App& app() { return *app_; }
    std::int64_t filed() { return server_->site().reports().count(); }
    std::vector<Row> rows() { return FiledReports(dir_ / "server" / "flightwire.db"); }

    // The interval from the server, the flight file at the gate, then Start (which runs the first tick).
    void StartMonitoring() {
        account::FetchSendInterval(app());
        ASSERT_EQ(app().schedule.sendIntervalMin, kSendIntervalMinutes);
        writer_->write(script_->flightFile());
        const std::int64_t before = filed();
        monitor::cmdStart_Click(app());
        ASSERT_TRUE(app().pilot.verified);
        ASSERT_TRUE(p_.tickTimer.enabled());
        ticks_.push_back(
            {script_->state(), script_->controls(), false, before, filed(), app().flightTime.validSecondsTotal, 0});
    }

    // Gate to gate: each round the simulator moves on 12 seconds and rewrites its file, then 12 seconds
    // pass on the client's event loop and Timer1 runs a tick. before may switch the simulator's
    // controls or the server's faults ahead of each round. Ends a few intervals after the gate.
    void FlyGateToGate(const std::function<void(const std::vector<TickRecord>&)>& before = {}) {
        int ticksAtGate = 0;
        while (ticksAtGate < 3 * kTicksPerInterval && ticks_.size() < 1500) {
            if (before) before(ticks_);
            script_->advance(kTickMs / 1000.0);
            TickRecord r;
            r.state = script_->state();
            r.controls = script_->controls();
            writer_->write(script_->flightFile());
            const std::int16_t sinceSend = app().schedule.ticksSinceReport;
            r.filedBefore = filed();
            const std::int64_t startMs = p_.time.ms;
            const int firedBefore = p_.tickTimer.fired;
            RunEventLoop(kTickMs);
            ASSERT_GT(p_.tickTimer.fired, firedBefore) << "no tick in round " << ticks_.size();
            r.virtualMs = p_.time.ms - startMs;
            r.filedAfter = filed();
            r.validSecsAfter = app().flightTime.validSecondsTotal;
            // The count of ticks since the last report goes back to 0 only when one falls due.
            r.due = sinceSend > 0 && app().schedule.ticksSinceReport == 0;
            ticks_.push_back(r);
            if (script_->arrived()) ++ticksAtGate;
        }
    }

    // The communication alarm's message boxes.
    std::vector<test::DialogRecord> AlarmBoxes() const {
        std::vector<test::DialogRecord> out;
        for (const auto& d : p_.dialogs.shown) {
            if (text::StartsWith(d.text, "E R R O R: It is recommended that you PAUSE your flight")) out.push_back(d);
        }
        return out;
    }

    void RunEventLoop(std::int64_t ms) { test::RunEventLoop(p_, ms); }

    // Reports filed, due and the valid seconds of each report window, checked against the server's table.
    void CheckReportsAgainstTheClientsCount() {
        const auto filedRows = rows();
        ASSERT_EQ(static_cast<std::int64_t>(filedRows.size()), filed());

        // About one report per interval: the count of ticks since the last report moves on every tick
        // that is not paused (Start presets it to the interval).
        int unpaused = 0, dues = 0;
        for (const auto& t : ticks_) {
            unpaused += t.controls.pause ? 0 : 1;
            dues += t.due ? 1 : 0;
        }
        EXPECT_EQ(dues, (kSendIntervalMinutes + unpaused) / kTicksPerInterval);

        // Each window between two reports falling due: filed with its valid minutes, or (the priming
        // first address, windows without valid time) not sent at all.
        std::size_t row = 0;
        std::int32_t lastDueSecs = 0;
        int unsentDues = 0;
        double sumCC = 0;
        for (std::size_t i = 0; i < ticks_.size(); ++i) {
            const TickRecord& t = ticks_[i];
            const std::int64_t newReports = t.filedAfter - t.filedBefore;
            ASSERT_LE(newReports, t.due ? 1 : 0) << "a report filed on tick " << i << " that was not due";
            if (!t.due) continue;
            const std::int32_t window = t.validSecsAfter - lastDueSecs;
            lastDueSecs = t.validSecsAfter;
            // Every report adds its 2 seconds to the valid time.
            ASSERT_GE(window, 2) << "tick " << i;
            const double expectedCC = text::Val(text::Format(window / 60.0, "####0.0"));
            if (newReports == 0) {
                ++unsentDues;
                EXPECT_EQ(expectedCC, 0.0) << "valid minutes lost on tick " << i << " (" << window << " s)";
                continue;
            }
            ASSERT_LT(row, filedRows.size());
            const Row& r = filedRows[row++];
            SCOPED_TRACE("report " + r.at("id") + " on tick " + std::to_string(i));
            EXPECT_NEAR(text::Val(r.at("CC")), expectedCC, 1e-4);
            sumCC += text::Val(r.at("CC"));
            CheckWellFormed(r, t);
        }
        EXPECT_EQ(row, filedRows.size());
        EXPECT_GE(unsentDues, 1);  // the priming first address
        EXPECT_GT(filedRows.size(), 40U);

        // The minutes filed add up to the valid time counted, but for the 2 seconds of every report not
        // sent and the rounding of each one to a tenth of a minute.
        const double counted = app().flightTime.validSecondsTotal / 60.0;
        EXPECT_NEAR(sumCC, counted, 0.05 * static_cast<double>(filedRows.size()) + 2.0 / 60 * unsentDues + 1e-6);
        std::printf("[ e2e      ] %zu ticks, %d reports due, %zu filed, %.1f valid minutes filed, %.2f counted\n",
                    ticks_.size(), dues, filedRows.size(), sumCC, counted);
    }

    // Every key in place and in its form, the values those of the flight file the tick read.
    void CheckWellFormed(const Row& r, const TickRecord& t) {
        for (const auto& k : standin::ReportKeys()) {
            if (k != standin::kOptionalReportKey) {
                EXPECT_NE(r.at(k), "<null>") << k;
            }
        }
        const auto matches = [](const std::string& v, const char* re) { return std::regex_match(v, std::regex(re)); };
        const sim::FlightPlan& plan = script_->plan();
        EXPECT_EQ(r.at("AA"), std::to_string(kPilotNumber));
        EXPECT_EQ(r.at("AB"), "SCH");
        EXPECT_TRUE(matches(r.at("AC"), "[0-9]+")) << r.at("AC");
        EXPECT_NEAR(text::Val(r.at("AC")), t.state.altFt, 1.0);
        EXPECT_TRUE(matches(r.at("AD"), "[0-9]{3}")) << r.at("AD");
        EXPECT_TRUE(matches(r.at("AE"), "[0-9]+")) << r.at("AE");
        EXPECT_NEAR(text::Val(r.at("AE")), t.state.groundSpeedKt, 1 + 0.025 * t.state.groundSpeedKt);
        EXPECT_EQ(r.at("AF"), plan.departure());
        EXPECT_EQ(r.at("AG"), plan.destination());
        EXPECT_EQ(r.at("AH"), "1");      // valid minutes come only at the normal rate
        EXPECT_EQ(r.at("BA"), "False");  // and out of slew
        EXPECT_TRUE(matches(r.at("BF"), "N[0-9]+\\.[0-9]+\\.[0-9]+(\\.[0-9]+)?")) << r.at("BF");
        EXPECT_TRUE(matches(r.at("BG"), "W[0-9]+\\.[0-9]+\\.[0-9]+(\\.[0-9]+)?")) << r.at("BG");
        std::string posText;
        double lat = 0, lon = 0;
        ASSERT_TRUE(monitor::ConvertPosition(r.at("BF"), 'N', posText, lat));
        ASSERT_TRUE(monitor::ConvertPosition(r.at("BG"), 'E', posText, lon));
        EXPECT_NEAR(lat, t.state.pos.lat, 2e-4);
        EXPECT_NEAR(lon, t.state.pos.lon, 2e-4);
        EXPECT_TRUE(matches(r.at("CC"), "[0-9]+(\\.[0-9])?")) << r.at("CC");
        EXPECT_GT(text::Val(r.at("CC")), 0.0);
        EXPECT_EQ(r.at("DF"), "2.00");
        EXPECT_TRUE(matches(r.at("DG"), "[0-2][0-9]:[0-5][0-9]")) << r.at("DG");
        EXPECT_EQ(r.at("DG"), text::Format(t.state.clockHours, "00") + ":" + text::Format(t.state.clockMinutes, "00"));
        EXPECT_TRUE(matches(r.at("ED"), "Ground Time Remaining: -?[0-9]+\\.[0-9] mins")) << r.at("ED");
        EXPECT_EQ(r.at("username"), kUser);
        EXPECT_EQ(r.at("pilot_number"), std::to_string(kPilotNumber));
        EXPECT_NE(r.at("raw_query").find(std::string("&USERNAME=") + kUser), std::string::npos);
        EXPECT_NE(r.at("raw_query").find(std::string("&PSWRD=") + kPassword), std::string::npos);
    }

    fs::path dir_;
    fs::path fsFolder_;
    std::unique_ptr<standin::StandinServer> server_;
    int port_ = 0;
    std::unique_ptr<sim::FlightScript> script_;
    std::unique_ptr<sim::FlightFileWriter> writer_;

    // Real web client and files; doubles for the rest, on virtual time.
    test::TestPlatform p_;
    platform::CurlHttpClient curl_{[this] { p_.time.yield(); }};
    platform::HostFiles files_;
    platform::Services svc_{
        curl_,        p_.downloads,     p_.interfaceSounds, p_.ambientSounds, p_.browser, p_.settings,
        p_.registry,  files_,           p_.dialogs,         p_.time,          p_.time,    p_.random,
        p_.tickTimer, p_.intervalTimer, p_.instance,        p_.process,       p_.shell,   p_.windows};
    std::unique_ptr<App> app_;
    std::vector<TickRecord> ticks_;
};

// A stretch of ticks in which the simulator's switches are set one way.
struct Stretch {
    const char* name;
    sim::Controls controls;
};

TEST_F(FlightEndToEnd, GateToGateReportsEveryIntervalWithTheValidMinutesCounted) {
    // Once airborne, right after a report fell due, three stretches of three intervals each: paused,
    // in slew, at twice the simulation rate. None of them is valid flying time.
    const std::vector<Stretch> stretches = {{"paused", {true, false, false, 1}},
                                            {"slew", {false, true, false, 1}},
                                            {"simulation rate 2", {false, false, false, 2}}};
    struct Span {
        std::size_t first = 0, last = 0;
    };
    std::vector<Span> spans;
    std::size_t next = 0;
    int left = 0;
    ASSERT_NO_FATAL_FAILURE(StartMonitoring());
    ASSERT_NO_FATAL_FAILURE(FlyGateToGate([&](const std::vector<TickRecord>& done) {
        if (left > 0 && --left == 0) {
            script_->setControls({});
            spans.back().last = done.size() - 1;
        }
        // Each stretch begins right after a report fell due (no valid time carried into it) and a while
        // after the previous one, so that reports with valid minutes come in between.
        const TickRecord& last = done.back();
        const bool airborne = !last.state.onGround && last.state.stage >= sim::Stage::Climb;
        const bool rested = spans.empty()
                                ? last.filedAfter > 0
                                : spans.back().last > 0 && done.size() - 1 >= spans.back().last + 2 * kTicksPerInterval;
        if (left == 0 && next < stretches.size() && airborne && last.due && rested) {
            script_->setControls(stretches[next++].controls);
            left = 3 * kTicksPerInterval;
            spans.push_back({done.size(), 0});
        }
    }));
    ASSERT_EQ(spans.size(), stretches.size()) << "the flight was over before every stretch was flown";
    ASSERT_GT(spans.back().last, 0U);
    EXPECT_TRUE(script_->arrived());

    ASSERT_NO_FATAL_FAILURE(CheckReportsAgainstTheClientsCount());

    for (std::size_t s = 0; s < spans.size(); ++s) {
        SCOPED_TRACE(stretches[s].name);
        const Span& span = spans[s];
        for (std::size_t i = span.first; i <= span.last; ++i) {
            // No time counted and nothing sent; the client still runs every tick.
            EXPECT_EQ(ticks_[i].filedAfter, ticks_[i].filedBefore) << "tick " << i;
            EXPECT_LE(ticks_[i].validSecsAfter - ticks_[i - 1].validSecsAfter, ticks_[i].due ? 2 : 0) << "tick " << i;
        }
        int dues = 0;
        for (std::size_t i = span.first; i <= span.last; ++i) dues += ticks_[i].due ? 1 : 0;
        // While paused no report falls due at all; in slew and at another rate they fall due unsent.
        EXPECT_EQ(dues, stretches[s].controls.pause ? 0 : 3);
        // Right after the stretch, reports with valid minutes again.
        bool resumed = false;
        for (std::size_t i = span.last + 1; i < ticks_.size() && i <= span.last + 2 * kTicksPerInterval; ++i)
            resumed = resumed || ticks_[i].filedAfter > ticks_[i].filedBefore;
        EXPECT_TRUE(resumed);
    }

    // A flight without a fault: no message, no alarm, no beep.
    EXPECT_TRUE(AlarmBoxes().empty());
    EXPECT_TRUE(p_.windows.keys.empty());
    for (const auto& played : p_.ambientSounds.played) EXPECT_FALSE(text::Contains(played.file, "beep.wav"));
    EXPECT_EQ(app().ctl("picDataComm").backColor, colours::Green);
    EXPECT_TRUE(text::StartsWith(app().ctl("lblLastSent").text, "Data sent: "));
    // Every report the client sent went out once.
    const auto targets = LoggedReportTargets(dir_ / "server" / "requests.log");
    EXPECT_EQ(static_cast<std::int64_t>(targets.size()), filed());
}

TEST_F(FlightEndToEnd, ServerFailingThreeReportsRaisesOneAlarmAndLosesNothing) {
    std::size_t failedTick = 0;
    ASSERT_NO_FATAL_FAILURE(StartMonitoring());
    ASSERT_NO_FATAL_FAILURE(FlyGateToGate([&](const std::vector<TickRecord>& done) {
        // In the climb, on the tick before a report falls due, the server's database goes away for three.
        const bool airborne = !done.back().state.onGround && done.back().state.stage >= sim::Stage::Climb;
        if (failedTick == 0 && airborne && done.back().filedAfter > 0 &&
            app().schedule.ticksSinceReport == kTicksPerInterval - 1) {
            standin::Faults f;
            f.failReports = 3;
            server_->site().setFaults(f);
            failedTick = done.size();
        }
    }));
    ASSERT_GT(failedTick, 0U);
    EXPECT_TRUE(script_->arrived());
    const TickRecord& failed = ticks_[failedTick];
    ASSERT_TRUE(failed.due);
    EXPECT_EQ(failed.filedAfter, failed.filedBefore + 1);  // filed at the fourth attempt, in the same tick
    // Three failures: three 20-second waits in virtual time, the tick's own 12 seconds besides.
    EXPECT_GE(failed.virtualMs, kTickMs + 3 * 20000);
    EXPECT_EQ(server_->site().faults().failReports, 0);

    // One alarm: the message box and the simulator's pause key once; a beep for every failure.
    EXPECT_EQ(AlarmBoxes().size(), 1U);
    EXPECT_EQ(p_.windows.keys, std::vector<std::string>{std::string(monitor::kSimulatorWindow) + ":p"});
    int beeps = 0;
    for (const auto& played : p_.ambientSounds.played) {
        if (!text::Contains(played.file, "beep.wav")) continue;
        ++beeps;
        EXPECT_EQ(played.volume, -100);
        EXPECT_TRUE(fs::exists(played.file)) << played.file;
    }
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(app().ctl("picDataComm").backColor, colours::Green);
    EXPECT_TRUE(text::StartsWith(app().ctl("lblLastSent").text, "Data sent: "));

    // The same address four times in a row, every other one once.
    const auto targets = LoggedReportTargets(dir_ / "server" / "requests.log");
    ASSERT_EQ(static_cast<std::int64_t>(targets.size()), filed() + 3);
    std::map<std::string, int> times;
    for (const auto& t : targets) ++times[t];
    int retried = 0;
    for (const auto& [target, n] : times) {
        if (n == 1) continue;
        ++retried;
        EXPECT_EQ(n, 4) << target;
        const auto first = std::find(targets.begin(), targets.end(), target);
        ASSERT_LE(first + 4, targets.end());
        EXPECT_TRUE(std::all_of(first, first + 4, [&want = target](const std::string& s) { return s == want; }));
    }
    EXPECT_EQ(retried, 1);

    // Every report after it filed, and no valid minute lost.
    ASSERT_NO_FATAL_FAILURE(CheckReportsAgainstTheClientsCount());
    for (std::size_t i = failedTick + 1; i < ticks_.size(); ++i) {
        if (ticks_[i].due && ticks_[i].validSecsAfter > ticks_[i - 1].validSecsAfter + 2) {
            EXPECT_EQ(ticks_[i].filedAfter, ticks_[i].filedBefore + 1) << "tick " << i;
        }
    }
}

}  // namespace
}  // namespace fw
