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
// Builds the report from the state, with apostrophes already turned into full stops. Pure: reads
// the state, the controls and the tick's values, changes nothing.
Report BuildReport(const App& app, const TickData& tick);

// A report fell due: build it, refresh weather and map, apply the position gate, tell the pilot,
// and send it when it carries valid minutes and differs from the last one sent.
void ReportStep(App& app, TickData& tick);

}  // namespace fw::monitor
