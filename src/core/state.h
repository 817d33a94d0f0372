#pragma once
// The state record of the main window: every variable of the running program under its own name,
// zero, false or empty when the window is created. Integer widths follow the original types:
// int16_t for Integer, int32_t for Long, float for Single, double for Double.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/working_text.h"
#include "platform/files.h"

namespace fw {

struct MainState {
    // Flags
    bool blnMovieOver = false;
    bool blnFormLoaded = false;
    bool blnInSysTray = false;
    bool blnAutoSaveCfgOK = false;
    bool blnStarting = false;

    // Scratch shared by many procedures
    std::int16_t intLoop = 0;
    std::string strURL;
    std::string strHeaders;

    // Layout
    std::int16_t intFormWidth = 0, intFormHeight = 0;
    std::int16_t intPilotInfoLeft = 0, intStartStopLeft = 0, intCurrDataLeft = 0;

    // Phase and sounds
    std::int16_t intFltPhase = 0;
    std::int16_t intLastInfltSnd = 0;
    std::int16_t intSignsPhase = 0;
    std::int16_t intSndNum = 0;
    std::int16_t intHumAir = 0, intHumHurt = 0;
    std::int16_t intHumFastCnt = 0, intHumFastLevel = 0;
    std::int16_t intHumSlowCnt = 0, intHumSlowLevel = 0;
    std::int16_t intHumStopCnt = 0, intHumStopLevel = 0;
    std::int32_t lngCruiseAlt = 0;

    // Movie
    std::int16_t intMovieCnt = 0;  // 999 = not yet drawn
    std::int32_t lngMinsAgoMovie = 0;
    std::string strMovieStart;
    std::string strMovieTitle;

    // Bids
    std::int16_t intBidCount = 0;
    std::array<std::string, 10> strBids{};

    // Valid time and ground time
    std::int32_t lngSecs = 0;
    std::int32_t lngGroundSecs = 0;

    // Estimated flight time, identification
    float sngEstFltTime = 0;
    std::string strAirline;
    std::string strFltNum;
    std::string strLastAircraft;
    std::string strFile1Path;  // the folder whose aircraft.cfg was examined last (kept between searches)

    std::string strFltTypeCaption;
    std::string strFS2002Path;
    std::string strAptWeather;

    // The last error of a step that was passed over (the tick's error note)
    std::string lastError;
};

// A file's text as it was last read, with the stamp the file had then.
struct KeptFile {
    std::string path;
    std::optional<platform::FileStamp> stamp;
    std::string text;
};

// What a search of one aircraft.cfg found: the file (and its stamp), what was searched for, and
// the airline and flight number it gave.
struct KeptSearch {
    std::string cfgPath;
    std::optional<platform::FileStamp> stamp;
    std::string title, airlineIn, fltNumIn;
    std::string airlineOut, fltNumOut;
};

// Hidden working texts of the main window (whole files and pages, CR LF line ends).
struct WorkingTexts {
    WorkingText txtResults;        // searched by the extraction service: remembers its anchors
    FileBytes txtCurrData;         // the bytes of the file read last (the flight file or its plan)
    std::string flightFileBuffer;  // storage the flight file is read into, kept for its next read
    std::string txtAircraftCFG;
    KeptFile aircraftCfgAsRead;     // what txtAircraftCFG was last loaded from
    KeptSearch aircraftSearchKept;  // the last search of that file for the same aircraft
    std::string txtTop10Movies;
    std::string txtWeatherInfo;
    std::string txtAutoSavecfg;
    std::vector<std::string> lstStartups;
    std::vector<std::string> lstHdgValues;
    std::vector<std::string> lstTop10Movies;  // box-office entries: 10-character identifier, then the title
};

// Program-wide values that belong to no window.
struct ProgramWide {
    bool blnMapClosed = false;
    std::vector<std::string> strInfltSnd;     // 11 entries once loaded
    std::string strSeatbelt;                  // "Auto", "Auto_Manual", "Manual"
    std::string strSpecialATC;                // "NONE", "Other-ATC", "VATSIM"
    std::vector<std::string> strSpecialProg;  // 4 entries once loaded
    std::string strMovieIDNumber;
    std::string strMovieTrailerURL;
    float sngCruiseSpeed = 0;
    // The tray (systray module): whether the tray's mouse events reach the main window's handling
    // (lpPrevWndProc set), and the main window's icon, a picture name.
    bool blnTrayHooked = false;
    std::string strMainIcon;
    // Settings that start-up could not read ("Section/Key"), each with the value the program held in
    // its place right after the load; while that value stands, closing a window does not store it.
    std::map<std::string, std::string> unreadSettings;
};

}  // namespace fw
