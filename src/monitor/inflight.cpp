#include "monitor/inflight.h"

namespace fw::monitor {

// The cabin schedule is not built yet.
void EstimateStep(App&) {}
void MovieStep(App&, TickData&) {}
void SoundStep(App&, TickData&) {}
void MovieCountdownStep(App&) {}

}  // namespace fw::monitor
