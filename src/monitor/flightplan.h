#pragma once
// The flight plan that the simulator flies: picked up at the start of every tick from the flight
// file's GPS section, and the progress along it.
#include <string>

#include "core/app.h"

namespace fw::monitor {

// Folder prefix tried when the plan's name as given cannot be read.
inline constexpr const char* kMyFlightsFolder = "FLIGHTS\\MYFLTS\\";

// Loads the flight file, finds and loads the plan it names, and reads departure, destination,
// route type and cruising altitude. False when there is no plan (txtResults then holds whatever the
// last load left there). The caller reloads the flight file afterwards.
bool PickUpFlightPlan(App& app);
// An instrument plan that the simulator's ATC has not taken up counts as visual.
void RouteTypeCheck(App& app);
// The next GPS waypoint with its kind, the last waypoint index, and the flight's airports.
void ReadNextWaypoint(App& app);
// The identifier with its kind's treatment and label: kind 1 airport, 2 intersection, 3 VOR,
// 4 NDB, 8 approach (labelled with the landing sequence when there is one).
std::string LabelWaypoint(const std::string& identifier, int kind, const std::string& landingSequence);

}  // namespace fw::monitor
