#pragma once
// What the loopback tests share: the server stand-in's tables read back, a small sound file, and the
// client's event loop run on virtual time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "plan.h"
#include "test_platform.h"

namespace fw::test {

// The server stand-in's seeded demo pilot.
inline constexpr const char* kDemoUser = "demo";
inline constexpr const char* kDemoPassword = "demo";
inline constexpr std::int16_t kDemoPilotNumber = 1234;

// The client's configuration with every base address on the stand-in at this loopback port.
Config LoopbackConfig(int port, const std::filesystem::path& programFolder);

// A route's flight plan as the save module stand-in installed it in the simulator folder.
std::optional<standin::sim::FlightPlan> InstalledPlan(const std::filesystem::path& fsFolder, const std::string& route);

// The state start-up leaves behind, and the demo pilot logged in on a scheduled flight: heading
// table, timers wired (Timer1 every tickMs, Timer2 running), sounds on, a full ground allowance.
void PrepareScheduledFlight(App& app, TestPlatform& p, const std::filesystem::path& fsFolder, int tickMs);

// A few bytes of a valid RIFF/WAVE file: the players are doubles, the file only has to be there.
std::string SmallWav();

using Row = std::map<std::string, std::string>;

// The server's reports table, one map per row in filing order; NULL reads as "<null>".
std::vector<Row> FiledReports(const std::filesystem::path& db);

// The targets of the report requests in the server's request log, in arrival order.
std::vector<std::string> LoggedReportTargets(const std::filesystem::path& log);

// Lets ms pass on the client's event loop, Timer1 and Timer2 firing as they fall due. A tick that
// waits (the retries) moves the clock on past the end; time never goes back.
void RunEventLoop(TestPlatform& p, std::int64_t ms);

}  // namespace fw::test
