#pragma once
// The pilot's choices in the settings window that the logic acts on, and the settings start-up
// could not read. The settings subsystem writes it; the cabin, the tick and the report read it.
#include <map>
#include <string>
#include <vector>

namespace fw {

struct Preferences {
    std::vector<std::string> inflightSounds;   // "Y"/"N" per sound, 11 entries once loaded
    std::string seatbeltMode;                  // "Auto", "Auto_Manual", "Manual"
    std::string specialAtc;                    // "NONE", "Other-ATC", "VATSIM"
    std::vector<std::string> specialPrograms;  // "Y"/"N", 4 entries once loaded
    // Settings that start-up could not read ("Section/Key"), each with the value the program held in
    // its place right after the load; while that value stands, closing a window does not store it.
    std::map<std::string, std::string> unreadSettings;
};

}  // namespace fw
