#pragma once
// Flight phase tracking: the phase from the ATC state, the first-phase bookkeeping and the
// automatic seatbelt sign. Runs only while in-flight sounds are on.
#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

// The phase rule: the flight's phase from the ATC state, the heights and the announcements already
// made, into the cabin's record (with the cruise altitude once cruise is reached, cleared at the gate
// and on the runway). When the taxi in ends it names the ATC state after the cabin: unloading once
// the seat belts are off, else at the gate. True when cruise was reached for the first time.
bool DecidePhase(Cabin& cabin, Atc& atc, const FlightSnapshot& snapshot, const FlightPlan& plan, const TickData& tick,
                 bool seatbeltsOff);
// The phase rule, the first phase's bookkeeping and the automatic seat-belt sign.
void PhaseStep(App& app, TickData& tick);

}  // namespace fw::monitor
