#pragma once
// The flight snapshot: the per-tick values read from the flight file with the extraction service.
#include <cstdint>
#include <string>

#include "core/app.h"
#include "monitor/tick_data.h"

namespace fw::monitor {

// Marks an unknown text value throughout the program.
inline constexpr const char* kNA = "N/A";

// Resets the snapshot variables to their empty values (the start of every tick that has a plan).
void ResetSnapshot(App& app);
// Reads the whole snapshot from the flight file in txtResults, in the file's order of reading:
// the plan's progress (route type check, next waypoint), position, heading, speeds, switches,
// ATC fields, the tick-local values, the simulator clock with its frozen-clock rule and the
// ATC-in-use rules. The on-ground flag is read here too, while the flight file is still the
// working text, into tick.onGroundInFile.
void ReadSnapshot(App& app, TickData& tick);

// Position conversion: "N047. 25' 53.29" -> text "N047.25.53.29" and 47.4314 (negative when the
// first letter is not the positive hemisphere's). Returns false and leaves value unchanged when the
// text has fewer than two full stops.
bool ConvertPosition(const std::string& extracted, char positiveHemisphere, std::string& textOut, double& value);
// Ground speed in knots from the forward body-axis speed in feet per second.
std::int16_t GroundSpeedKnots(double feetPerSecond);

}  // namespace fw::monitor
