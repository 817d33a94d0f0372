#include "monitor/phase.h"

namespace fw::monitor {

// The phase rules are not built yet: the phase stays as it is.
void PhaseStep(App&, TickData&) {}

}  // namespace fw::monitor
