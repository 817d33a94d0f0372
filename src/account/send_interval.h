#pragma once
#include "shell/app.h"

namespace fw::account {

// Reads the report interval and the required version from the organisation's server.
void GetSendDataInterval(App& app);
// The refresh timer's handler (every 60 s): refreshes the interval every 20 minutes.
void Timer2_Timer(App& app);

}  // namespace fw::account
