#include "simdata/aircraft.h"

namespace fw::simdata {

// Not built yet: the airline and flight number stay as they are.
void GetAircraftCFGData(App&, const std::string&, std::string&, std::string&) {}

}  // namespace fw::simdata
