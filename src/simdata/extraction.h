#pragma once
#include <string>

#include "core/app.h"

namespace fw::simdata {

// The text-extraction service: one value out of a working text by markers (or a special mode
// named by strSearch1). Sets app.st.strValue and lngPos1..3 and returns the value.
std::string RetrieveVariables(App& app, const std::string& strSearch1, const std::string& strSearch2,
                              const std::string& strSearch3);
// Marker mode over the current aircraft.cfg (txtAircraftCFG); "VBCRLF" as strSearch3 stands for CR LF.
std::string RetrieveVariablesAC(App& app, const std::string& strSearch1, const std::string& strSearch2,
                                const std::string& strSearch3);

}  // namespace fw::simdata
