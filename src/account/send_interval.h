#pragma once
#include <cstdint>
#include <string>

#include "core/app.h"

namespace fw::account {

// Reads the report interval and the required version from the organisation's server.
void FetchSendInterval(App& app);
// The refresh timer's handler (every 60 s): refreshes the interval every 20 minutes.
void RefreshSendInterval(App& app);

// Whether the server's required version is newer than ours, compared as numbers (major, then
// revision), so that "10.00" counts as newer than "9.00".
bool IsNewerVersion(const std::string& serverVersion, const std::string& ownVersion);
// The pilot info tool tip for a report interval in minutes (0 = server unavailable).
std::string SendIntervalTip(std::int16_t minutes);

}  // namespace fw::account
