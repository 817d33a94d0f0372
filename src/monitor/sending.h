#pragma once
// Sending a report to the organisation's server, with the communication status and the retry.
#include <string>

#include "shell/app.h"

namespace fw::monitor {

// The server's reply carries this when the report was filed.
inline constexpr const char* kReportAccepted = "[No Errors- data entered successfully]";
inline constexpr const char* kSimulatorWindow = "Microsoft Flight Simulator 2002";

// Sends the report address until the server accepts it. The first failure since the last success
// raises the alarm (pilot message, simulator pause key, message box); every failure beeps and waits
// 20 seconds. The tick does not go on meanwhile; window events are served during the waits.
void SendReport(App& app, const std::string& wireAddress);

}  // namespace fw::monitor
