#pragma once
#include <string>

#include "core/app.h"

namespace fw::simdata {

// The estimated total flight time in hours between two airports at the pilot's cruise speed, from
// the public time-and-distance service; 0 when nothing could be estimated.
float EstimateFlightTime(App& app, const std::string& departure, const std::string& arrival);

}  // namespace fw::simdata
