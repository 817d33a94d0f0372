#pragma once
// The main window's hidden working texts: the files and pages the logic reads, as they were last
// loaded. The records of the running program's state are the other headers of core (app.h).
#include <optional>
#include <string>
#include <vector>

#include "common/working_text.h"
#include "platform/files.h"

namespace fw {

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

}  // namespace fw
