// The fault matrix: the client flies with its real sending path (monitoring ticks, the report, the
// retry loop, the libcurl web client) against the server stand-in on 127.0.0.1, and one report meets
// a fault of the server or the connection. Each row asserts at the server: every report filed, none
// twice, in the order sent, and the reports after the fault filed again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "account/send_interval.h"
#include "common/text.h"
#include "flight_script.h"
#include "loopback_support.h"
#include "monitor/start_stop.h"
#include "platform/curl/curl_http.h"
#include "platform/host/host_files.h"
#include "prefix.h"
#include "server.h"
#include "test_platform.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
namespace sim = standin::sim;

constexpr int kTickMs = 12000;
constexpr int kSendIntervalMinutes = 1;
constexpr const char* kRoute = "KSEA to KPDX";
constexpr std::size_t kFaultedReport = 2;  // the third report sent meets the fault
constexpr std::size_t kReportsToSend = 5;
// The report time-outs (300 s, then 600 s) shortened while a fault is on, so that a slow or hanging
// server costs a second per attempt; without a fault the client's own time-outs stand, so a loaded
// machine cannot turn a good request into a failure.
constexpr int kFaultTimeoutSecs = 1;

bool IsReport(const std::string& url) {
    return text::Contains(text::LCase(url), "/applet/dr.asp?");
}

// The web client the logic gets: the real libcurl client behind the platform interface, a look at
// every report attempt before it goes, and the time-out cut to kFaultTimeoutSecs while `faultOn`.
class ReportSeam : public platform::HttpClient {
public:
    ReportSeam(platform::HttpClient& inner, std::function<void(const std::string&)> beforeReport, const bool& faultOn)
        : inner_(inner), beforeReport_(std::move(beforeReport)), faultOn_(faultOn) {}
    void cancel() override { inner_.cancel(); }
    void setTimeoutSeconds(int seconds) override { asked_ = seconds; }
    int timeoutSeconds() const override { return asked_; }
    std::string fetch(const std::string& url) override {
        if (IsReport(url)) beforeReport_(url);
        inner_.setTimeoutSeconds(faultOn_ && asked_ > 0 ? std::min(asked_, kFaultTimeoutSecs) : asked_);
        return inner_.fetch(url);
    }
    std::string responseHeaders() const override { return inner_.responseHeaders(); }
    bool stillExecuting() const override { return inner_.stillExecuting(); }

private:
    platform::HttpClient& inner_;
    std::function<void(const std::string&)> beforeReport_;
    const bool& faultOn_;
    int asked_ = 0;
};

// One row: how the fault begins and how many attempts of the faulted report fail before it ends
// (0: a fault the client rides through, kept until the next report).
struct FaultRow {
    const char* name;
    bool serverDown;           // the server is stopped, and started again on the same port and data
    standin::Faults switches;  // otherwise the stand-in's fault switches, on the report page only
    int failedAttempts;
};

void PrintTo(const FaultRow& row, std::ostream* os) {
    *os << row.name;
}

std::string RowName(const ::testing::TestParamInfo<FaultRow>& info) {
    std::string n;
    for (char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
}

class FaultMatrix : public ::testing::TestWithParam<FaultRow> {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("fw-faults-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_ / "FLW");
        startServer(0);

        const sim::InstallResult installed = sim::Install(dir_ / "prefix");
        const auto plan = test::InstalledPlan(installed.fsFolder, kRoute);
        ASSERT_TRUE(plan.has_value());
        script_ = std::make_unique<sim::FlightScript>(*plan, 5);
        writer_ = std::make_unique<sim::FlightFileWriter>(
            sim::Resolve(installed.fsFolder, "flights\\myflts\\Flightwire.FLT"), 0, 5);
        std::ofstream(dir_ / "FLW" / "beep.wav", std::ios::binary) << test::SmallWav();
        app_ = std::make_unique<App>(svc_, test::LoopbackConfig(port_, dir_ / "FLW"));
        // The pilot confirms the aircraft's airline (the box's default, No, would keep looking).
        p_.dialogs.onShow = [this](const test::DialogRecord& box) {
            if (box.title == "Confirm Airline and Flight#" && p_.dialogs.answers.empty())
                p_.dialogs.answers.push_back(platform::Answer::Yes);
        };
        test::PrepareScheduledFlight(*app_, p_, installed.fsFolder, kTickMs);
    }

    void TearDown() override {
        app_.reset();
        server_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void startServer(int port) {
        standin::ServerOptions so;
        so.port = port;
        so.site.dataDir = dir_ / "server";
        so.site.sendIntervalMinutes = kSendIntervalMinutes;
        server_ = std::make_unique<standin::StandinServer>(so);
        port_ = server_->start();
    }

    // Before every report attempt: the fault begins at the first attempt of the faulted report and
    // ends before the attempt after its failures, or when the next report comes.
    void beforeReport(const std::string& url) {
        if (sent_.empty() || sent_.back() != url) {
            sent_.push_back(url);
            attempts_.push_back(0);
            if (faultOn_) endFault();
            if (sent_.size() == kFaultedReport + 1) beginFault();
        }
        const int failures = GetParam().failedAttempts;
        if (faultOn_ && failures > 0 && sent_.size() == kFaultedReport + 1 && attempts_.back() == failures) endFault();
        ++attempts_.back();
    }

    void beginFault() {
        faultOn_ = true;
        if (GetParam().serverDown) {
            server_.reset();
            return;
        }
        standin::Faults f = GetParam().switches;
        f.scope = "/applet/dr.asp";
        server_->site().setFaults(f);
    }

    void endFault() {
        faultOn_ = false;
        if (GetParam().serverDown) {
            startServer(port_);
            return;
        }
        server_->site().setFaults({});
        // Requests held back by a delay finish (and file) before the next attempt arrives.
        std::this_thread::sleep_for(std::chrono::seconds(GetParam().switches.delaySeconds));
    }

    App& app() { return *app_; }

    fs::path dir_;
    std::unique_ptr<standin::StandinServer> server_;
    int port_ = 0;
    std::unique_ptr<sim::FlightScript> script_;
    std::unique_ptr<sim::FlightFileWriter> writer_;
    std::vector<std::string> sent_;  // each report address, in the order first sent
    std::vector<int> attempts_;      // attempts of each
    bool faultOn_ = false;

    test::TestPlatform p_;
    platform::CurlHttpClient curl_{[this] { p_.time.yield(); }};
    ReportSeam web_{curl_, [this](const std::string& url) { beforeReport(url); }, faultOn_};
    platform::HostFiles files_;
    platform::Services svc_{
        web_,         p_.downloads,     p_.interfaceSounds, p_.ambientSounds, p_.browser, p_.settings,
        p_.registry,  files_,           p_.dialogs,         p_.time,          p_.time,    p_.random,
        p_.tickTimer, p_.intervalTimer, p_.instance,        p_.process,       p_.shell,   p_.windows};
    std::unique_ptr<App> app_;
};

TEST_P(FaultMatrix, NoReportLostNoneFiledTwiceOrderKeptAndRecoveryAfterTheFault) {
    const FaultRow& row = GetParam();
    account::FetchSendInterval(app());
    ASSERT_EQ(app().schedule.sendIntervalMin, kSendIntervalMinutes);
    writer_->write(script_->flightFile());
    monitor::cmdStart_Click(app());
    ASSERT_TRUE(p_.tickTimer.enabled());
    // From the climb on, every tick moves the aircraft and counts valid time: a report every interval.
    script_->jumpTo(sim::Stage::Climb);
    for (int tick = 0; tick < 60 && sent_.size() < kReportsToSend; ++tick) {
        script_->advance(kTickMs / 1000.0);
        writer_->write(script_->flightFile());
        test::RunEventLoop(p_, kTickMs);
    }
    ASSERT_EQ(sent_.size(), kReportsToSend);
    ASSERT_FALSE(faultOn_);
    ASSERT_NE(server_, nullptr);

    // The fault took effect: the faulted report needed its failed attempts, every other one a single.
    for (std::size_t i = 0; i < sent_.size(); ++i) {
        EXPECT_EQ(attempts_[i], i == kFaultedReport ? row.failedAttempts + 1 : 1) << "report " << i;
    }
    // At the server: each report the client sent, once, in the order sent.
    std::vector<std::string> filed;
    for (const auto& r : test::FiledReports(dir_ / "server" / "flightwire.db")) filed.push_back(r.at("raw_query"));
    std::vector<std::string> sentQueries;
    for (const auto& url : sent_) sentQueries.push_back(url.substr(url.find('?') + 1));
    EXPECT_EQ(filed, sentQueries);
    // Recovery: the client shows the link good again.
    EXPECT_TRUE(text::StartsWith(app().ctl("lblLastSent").text, "Data sent: ")) << app().ctl("lblLastSent").text;
    EXPECT_EQ(app().ctl("picDataComm").backColor, colours::Green);
}

standin::Faults Switch(const std::function<void(standin::Faults&)>& set) {
    standin::Faults f;
    set(f);
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FaultMatrix,
    ::testing::Values(
        FaultRow{"server down and back", true, {}, 2},
        FaultRow{"refusing", false, Switch([](auto& f) { f.failReports = 1000; }), 2},
        FaultRow{"slow past the time-out", false, Switch([](auto& f) { f.delaySeconds = kFaultTimeoutSecs + 1; }), 2},
        FaultRow{"hanging", false, Switch([](auto& f) { f.hang = true; }), 2},
        FaultRow{"HTTP 1.0 status line", false, Switch([](auto& f) { f.http10 = true; }), 0},
        FaultRow{"dropped connection", false, Switch([](auto& f) { f.drop = true; }), 2},
        FaultRow{"empty reply", false, Switch([](auto& f) { f.empty = true; }), 2},
        FaultRow{"reply lost after filing", false, Switch([](auto& f) { f.loseReply = true; }), 2},
        FaultRow{"connection reset", false, Switch([](auto& f) { f.resetConnection = true; }), 2},
        FaultRow{"oversized reply", false,
                 Switch([](auto& f) { f.oversizeKb = static_cast<int>(platform::kMaxReplyBytes / 1024) + 64; }), 2}),
    RowName);

}  // namespace
}  // namespace fw
