#pragma once
#include <string>
#include <string_view>

#include "core/app.h"

namespace fw::simdata {

// Path of the flight file below the FS2002 folder.
inline constexpr const char* kFlightFile = "\\flights\\myflts\\Flightwire.FLT";

// Fresh: read as it is now. AgainInTheTick: the tick's second read, moments after its first (the
// plan read between them): the first read's bytes while the file's stamp is unchanged since.
enum class FlightFileRead { Fresh, AgainInTheTick };

// Loads the flight file into txtResults and txtCurrData. Throws when it cannot be read
// (txtResults then keeps the previous text).
void LoadFlightFile(App& app, FlightFileRead read = FlightFileRead::Fresh);
// Loads the flight plan plan.file; "OK" or "NOT FOUND".
std::string LoadFlightPlan(App& app);
// A file's bytes as the system loads text files line by line: every line followed by CR LF (a
// line ends at CR or CR LF; a lone LF belongs to its line).
std::string LinesWithCrLf(std::string_view bytes);

}  // namespace fw::simdata
