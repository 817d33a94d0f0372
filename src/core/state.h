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
    // Flight snapshot, rebuilt every tick
    std::string strFltType;
    std::int32_t lngAlt = 0;
    std::int16_t intHdg = 0;
    std::int16_t intGS = 0;
    std::string strOrig;
    std::string strDest;
    std::int16_t intSimRate = 0;
    bool blnSlew = false;
    float sngEngineHours = 0;
    bool blnATC = false;
    std::int16_t intLastWP = 0;
    std::int16_t intNextWP = 0;
    std::string strLat;
    std::string strLong;
    std::string strAircraft;
    bool blnPlaneStarted = false;
    bool blnAPMaster = false;
    bool blnPaused = false;
    std::string strATCCallsign;
    std::int32_t lngAltClr = 0;
    std::string strATCAgentType;
    float sngATCFreq = 0;
    std::string strClearance;
    std::string strATCState;
    std::string strNextWP;
    std::string strSimTime;

    // Flags
    bool blnServerReached = false;
    bool blnMovieOver = false;
    bool blnNoNewData = false;
    bool blnFormLoaded = false;
    bool blnNewFlight = false;
    bool blnInSysTray = false;
    bool blnInTick = false;
    bool blnAutoSaveCfgOK = false;
    bool blnStarting = false;
    bool blnTickRunning = false;    // a monitoring tick is running (from its first step): ticks never overlap
    bool blnSendingReport = false;  // a report is out or waiting for its next attempt

    // Position and heading, surviving from tick to tick
    double dblLat = 0, dblLong = 0, dblLastLat = 0, dblLastLong = 0;
    double dblHdgTrue = 0, dblLastHdgTrue = 0, dblHdgMag = 0;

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

    // Send interval and reports
    std::int16_t intSendInt = 0;
    std::int16_t intTimer2Cnt = 0;
    std::int16_t intTicksSinceSend = 0;
    std::int16_t intReportCount = 0;
    std::string strServerVersion;
    std::string strLastURL;
    std::string strReportURL;
    std::string strLastLat, strLastLong;
    std::string strLastStatus;

    // Valid time and ground time
    DateTime datLastValid;
    DateTime datLastGround;
    std::int32_t lngSecs = 0;
    std::int32_t lngTotSecs = 0;
    std::int32_t lngGTotSecs = 0;
    std::int32_t lngGroundSecs = 0;
    float sngCC = 0;
    std::int32_t varClockStill = 0;
    std::int16_t intMaxGroundSecs = 0;
    std::int16_t intGroundSecsUsed = 0;

    // Estimated flight time, identification
    float sngEstFltTime = 0;
    std::string strAirline;
    std::string strFltNum;
    std::string strLastAircraft;
    std::string strFile1Path;  // the folder whose aircraft.cfg was examined last (kept between searches)

    // Clock, plan and previous values
    std::string strSimClock, strLastSimClock;
    std::string strRouteType;
    std::string strLastATCState;
    std::string strPLNFile;
    std::string strPLNDep, strPLNDest;
    std::int32_t lngPLNCruiseAlt = 0;
    std::string strLastOrig, strLastDest;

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
    SharedBytes txtCurrData;       // the bytes of the file read last (the flight file or its plan)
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
