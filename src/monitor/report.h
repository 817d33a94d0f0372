#pragma once
// The position report: the snapshot packed into one address on the organisation's server, and the
// decision whether to send it.
#include <string>
#include <string_view>
#include <vector>

#include "monitor/tick_data.h"
#include "shell/app.h"

namespace fw::monitor {

inline constexpr const char* kReportPage = "/applet/dr.asp";

struct ReportField {
    std::string key;  // with its separator: "?AA=", "&AB=" ...
    std::string value;
};

// The report built once as (key, value) pairs; the address shown and remembered and the address put
// on the wire both come from it.
struct Report {
    std::string page;  // server base and report page
    std::vector<ReportField> fields;

    // The address as built: values as they are. It is what strLastURL remembers and compares.
    [[nodiscard]] std::string address() const;
    // The address sent: every value percent-encoded, so that "&", "#", "%", "+" or a space in a
    // title or password reaches the server as typed.
    [[nodiscard]] std::string wireAddress() const;
};

// Percent-encoding of one query value: RFC 3986 unreserved characters stay, every other byte
// (Windows-1252) becomes %XX; a space is %20.
std::string PercentEncode(std::string_view value);

// The special programs list: the tags of the settings window's special programs marked "Y".
std::string SpecialProgramsList(App& app);
// At the gate the flight counts as under ATC (the report's "&BC=").
void ApplyAtGateRule(MainState& st);
// Builds the report from the state, with apostrophes already turned into full stops. Pure: reads
// the state, the controls and the tick's values, changes nothing.
Report BuildReport(const App& app, const TickData& tick);

// A report fell due: build it, refresh weather and map, apply the position gate, tell the pilot,
// and send it when it carries valid minutes and differs from the last one sent.
void ReportStep(App& app, TickData& tick);

}  // namespace fw::monitor
