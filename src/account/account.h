#pragma once
#include "core/app.h"

namespace fw::account {

// Connects the pilot-account controls of the main window (login, flight type, bids) to their handlers.
void WireAccount(App& app);

}  // namespace fw::account
