#pragma once
// The logbook: the flights the recorder wrote, read back from their timelines' "seen" lines, with
// the figures the logbook window lists and draws, and the GPX and CSV exports.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"

namespace fw::record {

struct TrackPoint {
    DateTime time;
    double latDeg = 0, lonDeg = 0;
    int altFt = 0, groundSpeedKt = 0, phase = 0;  // phase: the program's (tracked with in-flight sounds on)
    std::string stage;                            // "ground", "climb", "cruise", "descent": from the altitude and speed
};

// The stage of each point: on the ground below 40 kt and near the lowest altitude seen, else
// climbing or descending at more than 300 ft a minute over the neighbouring ticks, else cruise.
void MarkStages(std::vector<TrackPoint>& track);

struct ReportPoint {
    DateTime time;
    std::string verdict;         // "accepted", "refused", "noanswer"
    std::size_t trackIndex = 0;  // the tick it belongs to
};

struct FlightSummary {
    std::string folder;  // host path
    DateTime date;       // of Start
    std::string departure, destination, flightType;
    double validMinutes = 0;                   // as filed: the sum of the accepted reports' valid minutes
    double groundMinutes = 0;                  // ground time used, as the program counted it at the last tick
    int reportsFiled = 0, reportsRefused = 0;  // refused: every attempt the server did not accept
    std::int64_t bytes = 0;                    // on disk
};

struct FlightDetail {
    FlightSummary summary;
    std::vector<TrackPoint> track;  // one point a tick
    std::vector<ReportPoint> reports;
};

// "N046.57.31.64" (hemisphere, degrees, minutes, seconds, hundredths) in degrees; nothing when unreadable.
std::optional<double> ParseCoordinate(const std::string& text);

// Every flight of the logbook folder, the newest first.
std::vector<FlightSummary> ListFlights(const std::string& logbookFolder);
std::optional<FlightDetail> ReadFlight(const std::string& folder);
// What the logbook window says of how many flights it lists: "No flight recorded yet.", "1 flight",
// "2 flights".
std::string FlightCountText(std::size_t flights);

std::string Gpx(const FlightDetail& flight);
std::string Csv(const FlightDetail& flight);

}  // namespace fw::record
