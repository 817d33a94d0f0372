#pragma once
#include "shell/app.h"

namespace fw::account {

// Applies the chosen flight type (option index).
void optFltType_Click(App& app, int index);
// Fetches and lists the pilot's open bids.
void GetOpenBids(App& app);

}  // namespace fw::account
