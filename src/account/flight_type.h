#pragma once
#include "core/app.h"

namespace fw::account {

// Applies the chosen flight type (option index).
void optFltType_Click(App& app, int index);
// Fetches and lists the pilot's open bids.
void FetchOpenBids(App& app);
// Shows the expiry text of the selected bid.
void cmbOpenBids_Click(App& app);
// Opens the chosen flight type's page in the browser.
void imgFltTypeSel_Click(App& app);

}  // namespace fw::account
