#pragma once
// The aircraft's airline and flight number from its title (the aircraft.cfg search).
#include <string>

#include "core/app.h"

namespace fw::monitor {

// Called on every tick whose flight file names an aircraft; afterwards the tick keeps the title as
// identity.lastAircraftTitle.
void IdentifyAircraftStep(App& app, const std::string& title);

}  // namespace fw::monitor
