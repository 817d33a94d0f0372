#pragma once
// flightwire-replay: replays a recorded flight (a folder of successive flight files, one per tick)
// through the monitoring logic in virtual time against a server, printing what the pilot would
// have seen and what was sent.
#include <ostream>
#include <string>
#include <vector>

namespace fw::replay {

struct Options {
    std::string fs2002Folder;   // the FS2002 folder the recording belongs to (host path)
    std::string flightsFolder;  // the recorded flight files; default: "recording" beside the FS2002 folder
    std::string serverBase = "http://127.0.0.1:8610";
    std::string settingsFile;   // the pilot's settings, INI in the settings store's shape
    std::string answersFile;    // scripted answers for message and input boxes
    std::string programFolder;  // sounds (default: the FS2002 folder's parent)
    int intervalMs = 12000;
    int maxRetries = 5;  // a report refused this many times more ends the replay
};

// Exit codes of Run besides 0: a bad recording, monitoring that did not start, a replay stopped
// because it could only loop (a question asked again, a server that keeps refusing).
inline constexpr int kExitBadRecording = 2;
inline constexpr int kExitNotStarted = 1;
inline constexpr int kExitStopped = 3;

// Parses the command line; on a bad one, writes the usage to err and returns false.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::ostream& err);
// The recorded flight files in name order.
std::vector<std::string> RecordedFlights(const std::string& folder);
// Runs the replay; returns the process exit code.
int Run(const Options& options, std::ostream& out);

}  // namespace fw::replay
