#include "monitor/identify.h"

namespace fw::monitor {

// The aircraft.cfg search is not built yet: airline and flight number stay as they are.
void IdentifyAircraftStep(App&, const std::string&) {}

}  // namespace fw::monitor
