#pragma once
#include <string>
#include <string_view>

#include "core/app.h"

namespace fw::simdata {

// What one extraction found: the value, and the 1-based places of the anchor (or first field
// marker), the start marker and the end marker; 0 where a marker was not looked for or not found.
struct Extraction {
    std::string value;
    long pos1 = 0, pos2 = 0, pos3 = 0;
};

// The text-extraction service: one value out of a working text by markers (or a special mode
// named by sectionMarker), with the places where it found them. The markers are the caller's, held
// through the call and its yield on entry (literals and locals; not a record a handler may change).
Extraction Extract(App& app, std::string_view sectionMarker, std::string_view startMarker, std::string_view endMarker);
// Marker mode over the current aircraft.cfg (txtAircraftCFG); "VBCRLF" as endMarker stands for CR LF.
Extraction ExtractFromAircraftCfg(App& app, std::string_view sectionMarker, std::string_view startMarker,
                                  std::string_view endMarker);

// The value alone, for callers that need no places.
inline std::string ExtractBetween(App& app, std::string_view sectionMarker, std::string_view startMarker,
                                  std::string_view endMarker) {
    return Extract(app, sectionMarker, startMarker, endMarker).value;
}
inline std::string ExtractAircraftCfgValue(App& app, std::string_view sectionMarker, std::string_view startMarker,
                                           std::string_view endMarker) {
    return ExtractFromAircraftCfg(app, sectionMarker, startMarker, endMarker).value;
}

}  // namespace fw::simdata
