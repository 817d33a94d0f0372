#include "simdata/heading.h"

namespace fw::simdata {

void LoadHdgTable(App&) {}

double GetHdg(App&, const std::string&, const std::string&, double) { return 0; }

}  // namespace fw::simdata
