#pragma once
// What the loopback tests share: the server stand-in's tables read back, a small sound file, and the
// client's event loop run on virtual time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_platform.h"

namespace fw::test {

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
