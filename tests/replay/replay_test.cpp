// The replay tool end to end: a recorded flight from the save-module stand-in, replayed against the
// server stand-in on loopback, prints every tick and every report built and sent.
#include "replay/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flight_script.h"
#include "prefix.h"
#include "server.h"
#include "world.h"

namespace fw::replay {
namespace {

namespace fs = std::filesystem;
namespace sim = fw::standin::sim;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("flw-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

int Count(const std::string& out, const std::string& prefix) {
    std::istringstream in(out);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
    return n;
}

TEST(Replay, ARecordedClimbIsReplayedAndReported) {
    TempDir tmp;
    const auto installed = sim::Install(tmp.path / "wine");
    const sim::RouteDef* route = sim::FindRoute("KSEA to KPDX");
    ASSERT_NE(route, nullptr);
    const auto plan = sim::PlanFromRoute(*route);
    ASSERT_TRUE(plan);
    Write(installed.fsFolder / "flights" / "myflts" / (plan->name + ".PLN"), sim::PlanText(*plan));

    // Forty ticks from the take-off on: a recording folder beside the simulator folder.
    sim::FlightScript script(*plan, 3);
    script.jumpTo(sim::Stage::Takeoff);
    const fs::path recording = installed.fsFolder.parent_path() / "recording";
    fs::create_directories(recording);
    for (int i = 0; i < 40; ++i) {
        script.advance(12);
        char name[32];
        std::snprintf(name, sizeof name, "tick%04d.FLT", i);
        Write(recording / name, script.flightFile());
    }

    standin::ServerOptions so;
    so.port = 0;
    so.site.dataDir = tmp.path / "server";
    so.site.sendIntervalMinutes = 1;
    standin::StandinServer server(so);
    const int port = server.start();

    Write(tmp.path / "pilot.ini", "[Pilot]\nUSERNAME=demo\nPSWRD=demo\nPILNO=1234\n[Options]\noptFltType=2\n");
    // The pilot confirms the aircraft's airline (the box's default, No, would keep looking).
    Write(tmp.path / "answers.txt", "Yes\n");

    Options o;
    std::ostringstream err;
    ASSERT_TRUE(
        ParseOptions({"--fs2002", installed.fsFolder.string(), "--server", "http://127.0.0.1:" + std::to_string(port),
                      "--settings", (tmp.path / "pilot.ini").string(), "--answers", (tmp.path / "answers.txt").string()},
                     o, err))
        << err.str();
    EXPECT_EQ(o.flightsFolder, recording.string());
    std::ostringstream out;
    EXPECT_EQ(fw::replay::Run(o, out), 0) << out.str();
    server.stop();

    const std::string s = out.str();
    EXPECT_EQ(Count(s, "TICK\t"), 40) << s;
    EXPECT_EQ(Count(s, "INFO\t"), 40);
    EXPECT_NE(s.find("INTERVAL\t1"), std::string::npos);
    EXPECT_NE(s.find("Orig: KSEA"), std::string::npos);
    // One report a minute: the first address only primes; those with valid minutes (airborne) go out
    // and are accepted.
    EXPECT_GE(Count(s, "BUILT\t"), 7);
    EXPECT_GE(Count(s, "SENT\t"), 4) << s;
    EXPECT_EQ(s.find("\trefused\t"), std::string::npos) << s;
}

// An output that refuses to grow past a bound: a replay that loops fails the test instead of
// filling the disk. What it throws is no std::exception, so no step of the logic swallows it.
struct OutputBoundPassed {};
class BoundedBuf : public std::stringbuf {
protected:
    int_type overflow(int_type c) override {
        if (str().size() > 2'000'000) throw OutputBoundPassed{};
        return std::stringbuf::overflow(c);
    }
};

// Ten ticks of a climb out of KSEA, optionally flown in an aircraft no aircraft.cfg knows.
struct LoopFixture {
    TempDir tmp;
    sim::InstallResult installed;
    fs::path recording;
    standin::StandinServer* server = nullptr;
    explicit LoopFixture(const std::string& aircraftTitle) : installed(sim::Install(tmp.path / "wine")) {
        const auto plan = sim::PlanFromRoute(*sim::FindRoute("KSEA to KPDX"));
        Write(installed.fsFolder / "flights" / "myflts" / (plan->name + ".PLN"), sim::PlanText(*plan));
        sim::ScriptOptions opts;
        opts.aircraftTitle = aircraftTitle;
        sim::FlightScript script(*plan, 3, opts);
        script.jumpTo(sim::Stage::Takeoff);
        recording = installed.fsFolder.parent_path() / "recording";
        fs::create_directories(recording);
        for (int i = 0; i < 10; ++i) {
            script.advance(12);
            Write(recording / ("tick" + std::to_string(10 + i) + ".FLT"), script.flightFile());
        }
        Write(tmp.path / "pilot.ini", "[Pilot]\nUSERNAME=demo\nPSWRD=demo\nPILNO=1234\n[Options]\noptFltType=2\n");
        // The pilot confirms the aircraft's airline (the box's default, No, would keep looking).
        Write(tmp.path / "answers.txt", "Yes\n");
    }
    int replay(int port, std::string& output, std::vector<std::string> extra = {}) {
        Options o;
        std::ostringstream err;
        std::vector<std::string> args = {"--fs2002",   installed.fsFolder.string(),
                                         "--server",   "http://127.0.0.1:" + std::to_string(port),
                                         "--settings", (tmp.path / "pilot.ini").string(),
                                         "--answers",  (tmp.path / "answers.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_TRUE(ParseOptions(args, o, err)) << err.str();
        BoundedBuf buf;
        std::ostream out(&buf);
        out.exceptions(std::ios::badbit);  // the bound stops a looping replay
        int code = -1;
        try {
            code = fw::replay::Run(o, out);
        } catch (const OutputBoundPassed&) {
            ADD_FAILURE() << "the replay's output passed 2 MB";
        }
        output = buf.str();
        return code;
    }
};

standin::ServerOptions ServerIn(const fs::path& dir) {
    standin::ServerOptions so;
    so.port = 0;
    so.site.dataDir = dir;
    so.site.sendIntervalMinutes = 1;
    return so;
}

TEST(Replay, AQuestionThatComesBackWithTheSameAnswerEndsTheReplay) {
    // The aircraft is in no aircraft.cfg: the cruise-speed prompt proposes nothing a replay can change.
    LoopFixture f("Nowhere Aircraft 900");
    standin::StandinServer server(ServerIn(f.tmp.path / "server"));
    const int port = server.start();
    std::string s;
    EXPECT_EQ(f.replay(port, s), kExitStopped) << s.substr(0, 4000);
    EXPECT_NE(s.find("ERROR\tstopped: a question came back"), std::string::npos) << s.substr(0, 4000);
    EXPECT_LT(s.size(), 100'000u);
}

TEST(Replay, RetriesAgainstARefusingServerAreBoundedByACount) {
    LoopFixture f("");
    auto so = ServerIn(f.tmp.path / "server");
    so.site.faults.failReports = 1'000'000;
    standin::StandinServer server(so);
    const int port = server.start();
    std::string s;
    EXPECT_EQ(f.replay(port, s, {"--max-retries", "3"}), kExitStopped) << s.substr(0, 4000);
    EXPECT_EQ(Count(s, "SENT\t"), 4) << s;
    EXPECT_NE(s.find("ERROR\tstopped: the server refused a report 4 times in a row (--max-retries 3)"),
              std::string::npos)
        << s;
    std::ostringstream help;
    Options o;
    EXPECT_FALSE(ParseOptions({"--help"}, o, help));
    EXPECT_NE(help.str().find("retries are bounded by a count"), std::string::npos);
}

TEST(Replay, BadCommandLinesAndEmptyRecordings) {
    Options o;
    std::ostringstream err;
    EXPECT_FALSE(ParseOptions({}, o, err));
    EXPECT_NE(err.str().find("--fs2002 is required"), std::string::npos);
    EXPECT_FALSE(ParseOptions({"--fs2002", "/x", "--interval-ms", "5"}, o, err));

    TempDir tmp;
    ASSERT_TRUE(ParseOptions({"--fs2002", (tmp.path / "FS2002").string()}, o, err));
    std::ostringstream out;
    EXPECT_EQ(fw::replay::Run(o, out), 2);
    EXPECT_NE(out.str().find("no recorded flight files"), std::string::npos);
}

}  // namespace
}  // namespace fw::replay
