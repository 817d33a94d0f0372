// A flight recorded as the program records it, then replayed by the replay tool: the replay shows
// the same data lines, builds the same report addresses and shows the same messages as the live run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "account/send_interval.h"
#include "flight_script.h"
#include "loopback_support.h"
#include "monitor/start_stop.h"
#include "platform/curl/curl_http.h"
#include "platform/host/host_files.h"
#include "prefix.h"
#include "record/gz.h"
#include "record/logbook.h"
#include "record/pack.h"
#include "record/recorder.h"
#include "record/timeline.h"
#include "record_support.h"
#include "replay/replay.h"
#include "server.h"
#include "test_platform.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
namespace sim = standin::sim;

// The replay's facts by tick.
struct Replayed {
    int code = -1;
    std::string out;
    std::map<int, std::vector<std::string>> lines;
    std::map<int, std::string> info;
    std::vector<std::string> built, messages;
};

Replayed Replay(const std::string& folder, const test::RecordedFlight& live, const std::string& base,
                const fs::path& programFolder) {
    Replayed r;
    replay::Options o;
    std::ostringstream err;
    EXPECT_TRUE(replay::ParseOptions({"--timeline", folder, "--fs2002", live.fsFolder.string(), "--server", base,
                                      "--program-dir", programFolder.string()},
                                     o, err))
        << err.str();
    std::ostringstream out;
    r.code = replay::Run(o, out);
    r.out = out.str();
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> f;
        std::size_t from = 0;
        for (std::size_t tab; (tab = l.find('\t', from)) != std::string::npos; from = tab + 1)
            f.push_back(record::Unescape(l.substr(from, tab - from)));
        f.push_back(record::Unescape(l.substr(from)));
        if (f[0] == "LINE") r.lines[std::stoi(f[1])].push_back(f.at(4));
        if (f[0] == "INFO") r.info[std::stoi(f[1])] = f.at(2);
        if (f[0] == "BUILT") r.built.push_back(f.at(2));
        if (f[0] == "MESSAGE") r.messages.push_back(f.at(4));
    }
    return r;
}

// The replay shows the live run's first `ticks` ticks as the pilot saw them.
void ExpectTicksAsLive(const Replayed& replayed, const test::RecordedFlight& live, std::size_t ticks) {
    ASSERT_EQ(replayed.lines.size(), ticks) << replayed.out.substr(0, 3000);
    for (std::size_t t = 0; t < ticks; ++t) {
        EXPECT_EQ(replayed.lines.at(static_cast<int>(t) + 1), live.lines[t]) << "tick " << t + 1;
        EXPECT_EQ(replayed.info.at(static_cast<int>(t) + 1), live.info[t]) << "tick " << t + 1;
    }
}

std::string ReadText(const fs::path& p) {
    return record::ReadFileBytes(p.string()).value_or("");
}

// The recording as the compressor left it after the flight, and a copy taken mid-flight as a crash
// leaves it (raw, then compressed): each replays as the live run went. A setting changed mid-flight takes effect in the
// replay at its moment.
TEST(RecordAndReplay, TheReplayOfARecordingShowsWhatTheLiveRunShowed) {
    const fs::path dir = fs::temp_directory_path() / ("fw-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "FLW");
    standin::ServerOptions so;
    so.port = 0;
    so.site.dataDir = dir / "server";
    so.site.sendIntervalMinutes = 1;
    standin::StandinServer server(so);
    const int port = server.start();
    const test::RecordedFlight live = test::RecordFlight(dir, port, 90);
    const std::string folder = live.folder;
    const Config& cfg = live.cfg;
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(fs::exists(fs::path(folder) / record::kTimelineFile));
    const std::int64_t filedLive = server.site().reports().count();
    EXPECT_GT(filedLive, 3);
    // The special program ticked mid-flight is in the reports from then on, and in the timeline.
    ASSERT_FALSE(live.built.empty());
    EXPECT_NE(live.built.front().find("&EC=None&"), std::string::npos) << live.built.front();
    EXPECT_NE(live.built.back().find("&EC=Radar Contact&"), std::string::npos) << live.built.back();
    EXPECT_NE(ReadText(fs::path(folder) / record::kTimelineFile).find(" settings settings-00001.ini\n"),
              std::string::npos);

    // The replay of the recording, with the services from the environment as the program takes them.
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    setenv("FLW_MAP_BASE", cfg.mapBase.c_str(), 1);
    setenv("FLW_WEATHER_BASE", cfg.weatherBase.c_str(), 1);
    setenv("FLW_TIMEDIST_BASE", cfg.timeDistanceBase.c_str(), 1);
    setenv("FLW_BOXOFFICE_BASE", cfg.boxOfficeBase.c_str(), 1);
    EXPECT_FALSE(fs::exists(fs::path(folder) / record::kFlightPack));
    EXPECT_TRUE(fs::exists(fs::path(folder) / (std::string(record::kFlightPack) + ".gz")));
    const Replayed replayed = Replay(folder, live, base, dir / "FLW");
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    ExpectTicksAsLive(replayed, live, live.lines.size());
    EXPECT_GE(replayed.built.size(), 15u);
    EXPECT_EQ(replayed.built, live.built);
    EXPECT_EQ(replayed.messages, live.messages);

    // As a crash mid-flight left it (raw): every tick up to then; compressed as the next Start
    // does, the same.
    ASSERT_GT(live.crashedAfterTicks, 30);
    ASSERT_TRUE(fs::exists(fs::path(live.crashed) / record::kFlightPack));
    const Replayed crashed = Replay(live.crashed, live, base, dir / "FLW");
    EXPECT_EQ(crashed.code, 0) << crashed.out;
    ExpectTicksAsLive(crashed, live, static_cast<std::size_t>(live.crashedAfterTicks));
    // The logbook lists it as it lies (its figures come from the timeline).
    const auto crashedFlights = record::ListFlights(fs::path(live.crashed).parent_path().string());
    ASSERT_EQ(crashedFlights.size(), 1u);
    EXPECT_EQ(crashedFlights[0].departure, "KSEA");
    EXPECT_GT(crashedFlights[0].reportsFiled, 0);
    const std::atomic<bool> stopping{false};
    record::CompressFlight(live.crashed, stopping);
    EXPECT_FALSE(fs::exists(fs::path(live.crashed) / record::kFlightPack));
    EXPECT_EQ(Replay(live.crashed, live, base, dir / "FLW").out, crashed.out);
    fs::remove_all(live.crashed);
    for (const char* v : {"FLW_MAP_BASE", "FLW_WEATHER_BASE", "FLW_TIMEDIST_BASE", "FLW_BOXOFFICE_BASE"}) unsetenv(v);

    // The logbook's figures of the recording against the server's board.
    const auto flights = record::ListFlights((dir / "FLW" / record::kLogbookFolder).string());
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].departure, "KSEA");
    EXPECT_EQ(flights[0].destination, "KPDX");
    EXPECT_EQ(flights[0].reportsFiled, filedLive);
    EXPECT_EQ(flights[0].reportsRefused, 0);
    EXPECT_EQ(flights[0].flightType, "SCH");
    if (!std::getenv("FLW_KEEP_RECORDING")) fs::remove_all(dir);
}

}  // namespace
}  // namespace fw
