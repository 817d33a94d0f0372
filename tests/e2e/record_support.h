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
    std::string folder;         // the recording, compressed after the flight
    std::string crashed;        // a copy of it on disk as it was mid-flight (raw), alone in its folder
    int crashedAfterTicks = 0;  // ticks recorded in that copy
    std::vector<std::vector<std::string>> lines;  // the twelve captions after each tick
    std::vector<std::string> info;                // the pilot-info text after each tick
    std::vector<std::string> built;               // every report address built
    std::vector<std::string> messages;            // the message boxes' texts
    Config cfg;
};

// Flies `ticks` ticks from the taxi out on, with Start and Stop clicked by the pilot. After a third
// of the ticks the pilot ticks a special program (Radar Contact) in the settings window; after half
// of them the recording is copied as a crash of the program would leave it.
RecordedFlight RecordFlight(const std::filesystem::path& dir, int port, int ticks);

}  // namespace fw::test
