#pragma once
// A flight flown and recorded as the program records it: the save module stand-in writes the flight
// file, the logic with the real web client and files reports to the server stand-in, the recorder
// writes the flight into the program folder's logbook.
#include <filesystem>
#include <string>
#include <vector>

#include "server.h"
#include "test_platform.h"

namespace fw::test {

struct RecordedFlight {
    std::filesystem::path dir;       // everything of the run
    std::filesystem::path fsFolder;  // the simulator folder
    std::filesystem::path programFolder;
    std::string folder;                           // the recording
    std::vector<std::vector<std::string>> lines;  // the twelve captions after each tick
    std::vector<std::string> info;                // the pilot-info text after each tick
    std::vector<std::string> built;               // every report address built
    std::vector<std::string> messages;            // the message boxes' texts
    Config cfg;
};

// Flies `ticks` ticks from the taxi out on, with Start and Stop clicked by the pilot.
RecordedFlight RecordFlight(const std::filesystem::path& dir, int port, int ticks);

}  // namespace fw::test
