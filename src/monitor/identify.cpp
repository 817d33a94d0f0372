#include "monitor/identify.h"

#include "simdata/aircraft.h"

namespace fw::monitor {

void IdentifyAircraftStep(App& app, const std::string& title) {
    simdata::GetAircraftCFGData(app, title, app.st.strAirline, app.st.strFltNum);
}

}  // namespace fw::monitor
