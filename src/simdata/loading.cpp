#include "simdata/loading.h"

namespace fw::simdata {

void GetFLTData(App&) {}

std::string GetPLNData(App&) { return "NOT FOUND"; }

}  // namespace fw::simdata
