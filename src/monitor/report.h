#pragma once
// The position report: the snapshot packed into one address on the organisation's server, and the
// decision whether to send it.
#include <string>

#include "common/query.h"
#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

inline constexpr const char* kReportPage = "/applet/dr.asp";

// The report built once as (key, value) pairs; the address shown and remembered and the address put
// on the wire both come from it.
using Report = QueryAddress;

// The special programs list: the tags of the settings window's special programs marked "Y".
std::string SpecialProgramsList(App& app);
// At the gate the flight counts as under ATC (the report's "&BC=").
void ApplyAtGateRule(Atc& atc);
// What the report carries besides the records: the server's address, the program's version, the
// cabin signs as shown and the credentials as typed in.
struct ReportFrame {
    std::string serverBase;
    std::string version;
    std::string seatbelts, smoking;  // the signs' tags, "ON" or "OFF"
    std::string userName, password;  // trimmed
};
ReportFrame FrameOf(const App& app);
// Builds the report from the records, with apostrophes already turned into full stops.
Report BuildReport(const ReportFrame& frame, const Pilot& pilot, const FlightSnapshot& snapshot, const Atc& atc,
                   const FlightPlan& plan, const Identity& identity, const FlightTime& time, const TickData& tick);
// The report of the running program: the rule above on its records and windows.
Report BuildReport(const App& app, const TickData& tick);

// A report fell due: build it, refresh weather and map, apply the position gate, tell the pilot,
// and send it when it carries valid minutes and differs from the last one sent.
void ReportStep(App& app, TickData& tick);

}  // namespace fw::monitor
