#include "monitor/ground_time.h"

namespace fw::monitor {

// Ground time accounting is not built yet: no ground tick is counted.
void NewFlightStep(App&) {}

void GroundTimeStep(App& app, const TickData&) {
    app.st.datLastGround = DateTime{};
}

void GroundDisplayStep(App&, const TickData&) {}

}  // namespace fw::monitor
