// The replay tool end to end: a recorded flight from the save-module stand-in, replayed against the
// server stand-in on loopback, prints every tick and every report built and sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flight_script.h"
#include "prefix.h"
#include "replay/replay.h"
#include "server.h"
#include "world.h"

namespace fw::replay {
namespace {

namespace fs = std::filesystem;
namespace sim = fw::standin::sim;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("flw-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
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

    Options o;
    std::ostringstream err;
    ASSERT_TRUE(ParseOptions({"--fs2002", installed.fsFolder.string(), "--server",
                              "http://127.0.0.1:" + std::to_string(port), "--settings",
                              (tmp.path / "pilot.ini").string()},
                             o, err))
        << err.str();
    EXPECT_EQ(o.flightsFolder, recording.string());
    std::ostringstream out;
    EXPECT_EQ(fw::replay::Run(o, out), 0) << out.str();
    server.stop();

    const std::string s = out.str();
    EXPECT_EQ(Count(s, "TICK "), 40) << s;
    EXPECT_EQ(Count(s, "INFO "), 40);
    EXPECT_NE(s.find("INTERVAL 1"), std::string::npos);
    EXPECT_NE(s.find("Orig: KSEA"), std::string::npos);
    // One report a minute: the first address only primes; those with valid minutes (airborne) go out
    // and are accepted.
    EXPECT_GE(Count(s, "BUILT "), 7);
    EXPECT_GE(Count(s, "SENT "), 4) << s;
    EXPECT_EQ(s.find("-> refused"), std::string::npos) << s;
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
