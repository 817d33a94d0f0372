#pragma once
// The cabin's schedule during monitoring: estimated flight time, the movie, announcements and
// ambient sounds.
#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

// Asks for the estimated flight time (the tick calls it while identity.estimatedFlightHours is 0) and shows it.
void EstimateStep(App& app);
// Movie scheduling; sets tick.movieTitle when the movie shows on this tick.
void MovieStep(App& app, TickData& tick);
// The announcement of a new phase, else the ambient sounds (after the phase step).
void SoundStep(App& app, TickData& tick);
// Counts the movie wait down by one report (called when a report with valid minutes is sent).
void MovieCountdownStep(App& app);

}  // namespace fw::monitor
