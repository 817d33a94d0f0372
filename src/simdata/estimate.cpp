#include "simdata/estimate.h"

namespace fw::simdata {

// Not built yet: no estimate.
float GetEstFltTime(App&, const std::string&, const std::string&) { return 0; }

}  // namespace fw::simdata
