#pragma once
// The timeline of a flight: one line per event, "TIME EVENT [ARGUMENT]". The recorder writes it
// while monitoring runs, the replay tool plays it, the logbook reads its "seen" lines.
//
//   2026-12-12T10:00:00 settings settings.ini       the settings store at Start (INI); a later one is
//                                                    the pilot changing the settings during the flight
//   2026-12-12T10:00:00 flight files/0001.flt.gz     the flight file reads as this file from now on
//   2026-12-12T10:00:00 flight files/flights.raw@0+41684   ...as these bytes of a file (see pack.h)
//   2026-12-12T10:00:00 plans plans/0001             the flight-plan files are this folder's from now on
//   2026-12-12T10:00:00 click cmdStart               the pilot clicks a control ("optFltType(1)")
//   2026-12-12T10:00:00 select cmbOpenBids 1         the pilot picks an item (0-based) of a list
//   2026-12-12T10:00:00 answer Yes                   the next box shown is answered so (OK, Cancel,
//                                                    Yes, No, or an input box's text)
//   2026-12-12T10:00:12 tick                         a monitoring tick starts
//   2026-12-12T10:00:30 down server                  a service stops answering (server, map,
//   2026-12-12T10:01:10 up server                    weather, timedist, boxoffice)
//   2026-12-12T10:00:12 seen ...                     what the program showed (ignored when played)
//
// Times are the local clock as the program read it; a time earlier than the one before is the
// clock set back. Lines after an action (a click, a tick) up to the next happen during it: a state
// line (flight, plans, down, up, settings) when the action has waited (slept, or a box waited for
// its answer) up to its time, and not before the boxes of the answers above it. The recorder
// writes such a line with the action's time plus what the action had waited when it saw the change
// (the network's time is not waited: the replay does not wait for it), an answer with the time the
// pilot gave it. Paths are relative to the timeline's folder; ".gz" files are read uncompressed.
// Arguments escape "\" as "\\", CR as "\r", LF as "\n" and TAB as "\t"; "#" starts a comment line.
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"

namespace fw::record {

struct Event {
    DateTime time;
    std::string kind;  // settings, flight, plans, click, select, answer, tick, down, up, seen
    std::string arg;   // unescaped
    int line = 0;      // line number in the file
};

inline constexpr const char* kTimelineFile = "timeline.txt";
// The first line of a recording. Recordings that begin with kEarlyRecordingHeader were made before
// lines seen during an action carried the action's time plus its waits: theirs carry the clock.
inline constexpr const char* kRecordingHeader =
    "# Flightwire flight recording (lines during an action at its time plus its waits): replay with "
    "flightwire-replay --timeline <this folder>\n";
inline constexpr const char* kEarlyRecordingHeader =
    "# Flightwire flight recording: replay with flightwire-replay --timeline <this folder>\n";

// "2026-12-12T10:00:05"
std::string TimeText(DateTime t);
std::optional<DateTime> ParseTime(const std::string& s);

std::string Escape(const std::string& s);
std::string Unescape(const std::string& s);

// One event as a line, without the line end.
std::string EventLine(const Event& e);

// Parses a whole timeline. A line that is not an event of a known kind is an error, named with its
// number in errors; the others are kept.
std::vector<Event> ParseTimeline(const std::string& text, std::vector<std::string>& errors);

// The simulator's flight file ("...\flights\myflts\Flightwire.FLT") and flight plans (".PLN"), as
// the logic names them.
bool IsFlightFilePath(const std::string& path);
bool IsPlanFilePath(const std::string& path);

// True for the kinds that are actions of the pilot or the program (they start a moment).
bool IsAction(const std::string& kind);

}  // namespace fw::record
