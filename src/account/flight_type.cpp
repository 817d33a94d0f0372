#include "account/flight_type.h"

namespace fw::account {

// Not built yet.
void optFltType_Click(App&, int) {}
void GetOpenBids(App&) {}

}  // namespace fw::account
