// A flight recorded as the program records it, then replayed by the replay tool: the replay shows
// the same data lines, builds the same report addresses and shows the same messages as the live run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "account/send_interval.h"
#include "account/start_stop.h"
#include "flight_script.h"
#include "loopback_support.h"
#include "platform/curl/curl_http.h"
#include "platform/host/host_files.h"
#include "prefix.h"
#include "record/logbook.h"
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

struct LiveTick {
    std::vector<std::string> lines;  // the twelve captions
    std::string info;
};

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

    // The replay of the recording, with the services from the environment as the program takes them.
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    setenv("FLW_MAP_BASE", cfg.mapBase.c_str(), 1);
    setenv("FLW_WEATHER_BASE", cfg.weatherBase.c_str(), 1);
    setenv("FLW_TIMEDIST_BASE", cfg.timeDistanceBase.c_str(), 1);
    setenv("FLW_BOXOFFICE_BASE", cfg.boxOfficeBase.c_str(), 1);
    replay::Options o;
    std::ostringstream err;
    ASSERT_TRUE(replay::ParseOptions({"--timeline", folder, "--fs2002", live.fsFolder.string(), "--server", base,
                                      "--program-dir", (dir / "FLW").string()},
                                     o, err))
        << err.str();
    std::ostringstream out;
    EXPECT_EQ(replay::Run(o, out), 0) << out.str();
    for (const char* v : {"FLW_MAP_BASE", "FLW_WEATHER_BASE", "FLW_TIMEDIST_BASE", "FLW_BOXOFFICE_BASE"}) unsetenv(v);

    // The replay's facts by tick.
    std::map<int, std::vector<std::string>> lines;
    std::map<int, std::string> info;
    std::vector<std::string> built, messages;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> f;
        std::size_t from = 0;
        for (std::size_t tab; (tab = l.find('\t', from)) != std::string::npos; from = tab + 1)
            f.push_back(record::Unescape(l.substr(from, tab - from)));
        f.push_back(record::Unescape(l.substr(from)));
        if (f[0] == "LINE") lines[std::stoi(f[1])].push_back(f.at(4));
        if (f[0] == "INFO") info[std::stoi(f[1])] = f.at(2);
        if (f[0] == "BUILT") built.push_back(f.at(2));
        if (f[0] == "MESSAGE") messages.push_back(f.at(4));
    }
    ASSERT_EQ(lines.size(), live.lines.size()) << out.str().substr(0, 3000);
    for (std::size_t t = 0; t < live.lines.size(); ++t) {
        EXPECT_EQ(lines[static_cast<int>(t) + 1], live.lines[t]) << "tick " << t + 1;
        EXPECT_EQ(info[static_cast<int>(t) + 1], live.info[t]) << "tick " << t + 1;
    }
    EXPECT_GE(built.size(), 15u);
    EXPECT_EQ(built, live.built);
    EXPECT_EQ(messages, live.messages);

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
