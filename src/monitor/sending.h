#pragma once
// Sending a report to the organisation's server, with the communication status and the retry.
#include <optional>
#include <string>

#include "core/app.h"

namespace fw::monitor {

// The server's reply carries this when the report was filed.
inline constexpr const char* kReportAccepted = "[No Errors- data entered successfully]";
inline constexpr const char* kSimulatorWindow = "Microsoft Flight Simulator 2002";

// The file in the data folder that holds the report not yet accepted (its wire address).
inline constexpr const char* kPendingReportFile = "pending-report.txt";

// The report a crash or a close left unaccepted, when there is one (an address of the report page).
std::optional<std::string> PendingReport(App& app);
// Sends it, as any report, until the server accepts it. Start runs it before the first tick.
void SendPendingReport(App& app);

// Sends the report address until the server accepts it. The first failure since the last success
// raises the alarm (pilot message, simulator pause key, message box); every failure beeps and waits
// 20 seconds. The tick does not go on meanwhile; window events are served during the waits. The
// address is kept on disk from before the first attempt until the server accepts it.
void SendReport(App& app, const std::string& wireAddress);

}  // namespace fw::monitor
