#pragma once
#include <string>

#include "common/query.h"
#include "core/app.h"

namespace fw::account {

// The login page's address for the user name and password boxes (trimmed): the plain address keeps
// them as typed, the wire address encodes them.
QueryAddress LoginAddress(App& app);
// Verifies the pilot's login; Start calls it with pilot.startingMonitoring set and reads pilot.verified.
void cmdVerifyPilot_Click(App& app);
// Selects a box's hint text when it receives the focus.
void txtUSERNAME_GotFocus(App& app);
void txtPSWRD_GotFocus(App& app);
// The administrator's view of the last report address.
void cmdShowURL_Click(App& app);

}  // namespace fw::account
