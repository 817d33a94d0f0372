#pragma once
// flightwire-replay: plays a flight's timeline (a recording made by Flightwire, or one written by
// hand) through the program's logic in virtual time against a server, printing every fact the
// pilot saw and every report sent.
#include <ostream>
#include <string>
#include <vector>

#include "record/timeline.h"

namespace fw::replay {

struct Options {
    std::string timeline;       // a timeline file, or a recording's folder holding timeline.txt
    std::string fs2002Folder;   // the FS2002 folder (aircraft.cfg files); default: an empty one
    std::string flightsFolder;  // without a timeline: successive flight files, one per tick
    std::string serverBase;     // overrides the configuration's server
    std::string settingsFile;   // the pilot's settings (INI); default: the timeline's "settings"
    std::string answersFile;    // more answers, used after the timeline's
    std::string programFolder;  // sounds (default: the configuration's, else the FS2002 folder's parent)
    int intervalMs = 12000;     // between the flight files of a --flights folder
    int maxRetries = 5;         // a report refused this many times more ends the replay
    bool json = false;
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
// A timeline of a folder of flight files: Start with the first, then a tick every interval.
std::vector<record::Event> TimelineOfFlightFiles(const std::vector<std::string>& files, int intervalMs);
// Runs the replay; returns the process exit code.
int Run(const Options& options, std::ostream& out);

}  // namespace fw::replay
