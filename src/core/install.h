#pragma once
// The simulator this program works beside: its folder and whether its save module is set up to
// rewrite the flight file. Start-up and install write it; the tick and the settings read it.
#include <string>

namespace fw {

struct Install {
    bool saveModuleConfigured = false;
    std::string simulatorFolder;  // no trailing separator
};

}  // namespace fw
