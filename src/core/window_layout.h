#pragma once
// The main window's layout between its full and compact forms, and its place in the tray. The
// window logic writes it (start-up sets the sizes); the front end reads it.
#include <cstdint>
#include <string>

namespace fw {

struct WindowLayout {
    std::int16_t widthTwips = 0, heightTwips = 0;  // the full window's size
    std::int16_t pilotInfoLeftTwips = 0, startStopLeftTwips = 0, currentDataLeftTwips = 0;
    bool mainWindowLoaded = false;
    bool inTray = false;
    bool trayHooked = false;  // the tray's mouse events reach the main window's handling
    std::string mainIcon;     // the main window's icon, a picture name
    bool mapClosed = false;   // the map window was closed by the pilot
};

}  // namespace fw
