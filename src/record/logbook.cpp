/*
 * Rebuilds a recorded flight from its timeline file. ReadFlight parses the events and keeps only
 * the "seen" lines. Each "tick" line becomes a TrackPoint, each "report" line becomes a
 * ReportPoint tied to the next tick, and the FlightSummary is filled as it goes. MarkStages then
 * labels every point from its altitude, speed and neighbours. ListFlights runs ReadFlight over
 * each logbook folder and keeps only the summaries, while Gpx and Csv turn one FlightDetail into
 * export text.
 */
#include "record/logbook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "common/text.h"
#include "record/gz.h"
#include "record/timeline.h"

namespace fw::record {

namespace fs = std::filesystem;

namespace {

// "key=value" words of a seen line.
std::map<std::string, std::string> Words(const std::string& s) {
    // Words are split on whitespace and a word without '=' is skipped. A repeated key keeps its
    // last value. Underscores in a value turn back into spaces, undoing the recorder's replacement
    // of spaces in orig, dest and type. Example: "alt=3500 orig=AB_CD" gives alt "3500" and orig
    // "AB CD".
    std::map<std::string, std::string> m;
    std::istringstream in(s);
    for (std::string w; in >> w;) {
        const auto eq = w.find('=');
        if (eq != std::string::npos) m[w.substr(0, eq)] = text::Replace(w.substr(eq + 1), "_", " ");
    }
    return m;
}

bool Known(const std::string& airport) {
    // Empty, "N/A" and "?" mean no airport, so a tick carrying one of them leaves the airport an
    // earlier tick gave.
    return !airport.empty() && airport != "N/A" && airport != "?";
}

std::string Iso8601(DateTime t) {
    std::string s = TimeText(t);
    return s;  // the simulator computer's local time, as recorded
}

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

std::optional<double> ParseCoordinate(const std::string& s) {
    if (s.size() < 4) return std::nullopt;
    const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    if (h != 'N' && h != 'S' && h != 'E' && h != 'W') return std::nullopt;
    double parts[4] = {0, 0, 0, 0};
    int n = 0;
    std::size_t from = 1;
    while (n < 4 && from <= s.size()) {
        const auto dot = s.find('.', from);
        const std::string part = s.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        parts[n++] = std::stod(part);
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    if (n < 3) return std::nullopt;
    const double deg = parts[0] + parts[1] / 60 + (parts[2] + parts[3] / 100) / 3600;
    return (h == 'S' || h == 'W') ? -deg : deg;
}

void MarkStages(std::vector<TrackPoint>& t) {
    if (t.empty()) return;
    // The lowest altitude of the whole track stands for the ground, so a high airfield still
    // counts as ground.
    int lowest = t[0].altFt;
    for (const auto& p : t) lowest = std::min(lowest, p.altFt);
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The rate spans the points either side of i; at either end it uses i itself and its one
        // neighbour. The seconds between them are at least 1, so equal times do not divide by
        // zero. Example: 1000 ft before and 1800 ft after, 120 s apart, gives 800 / 2 = 400 ft a
        // minute, a climb.
        const TrackPoint& a = t[i > 0 ? i - 1 : i];
        const TrackPoint& b = t[i + 1 < t.size() ? i + 1 : i];
        const double minutes = std::max<double>(1, static_cast<double>(b.time.secs - a.time.secs)) / 60.0;
        const double rate = (b.altFt - a.altFt) / minutes;
        // The ground test comes first, so a slow point near the lowest altitude is ground even
        // when its rate says climb.
        if (t[i].groundSpeedKt < 40 && t[i].altFt < lowest + 200)
            t[i].stage = "ground";
        else if (rate > 300)
            t[i].stage = "climb";
        else if (rate < -300)
            t[i].stage = "descent";
        else
            t[i].stage = "cruise";
    }
}

std::optional<FlightDetail> ReadFlight(const std::string& folder) {
    // A folder without a readable timeline is no flight, and ListFlights leaves it out.
    const auto bytes = ReadFileBytes((fs::path(folder) / kTimelineFile).string());
    if (!bytes) return std::nullopt;
    std::vector<std::string> errors;
    const auto events = ParseTimeline(*bytes, errors);
    FlightDetail f;
    f.summary.folder = folder;
    bool started = false;
    for (const Event& e : events) {
        if (!started) {
            // The date is the first event's time, whatever its kind.
            f.summary.date = e.time;
            started = true;
        }
        if (e.kind != "seen") continue;
        if (text::StartsWith(e.arg, "tick ")) {
            auto w = Words(e.arg.substr(5));
            TrackPoint p;
            p.time = e.time;
            // Missing keys read as empty strings through the map's operator[], and an empty
            // coordinate parses to nothing.
            const auto lat = ParseCoordinate(w["lat"]), lon = ParseCoordinate(w["lon"]);
            p.altFt = static_cast<int>(text::Val(w["alt"]));
            p.groundSpeedKt = static_cast<int>(text::Val(w["gs"]));
            p.phase = static_cast<int>(text::Val(w["phase"]));
            // A tick without a readable position adds no point, but it still updates the summary
            // below.
            if (lat && lon) {
                p.latDeg = *lat;
                p.lonDeg = *lon;
                f.track.push_back(p);
            }
            if (Known(w["orig"])) f.summary.departure = w["orig"];
            if (Known(w["dest"])) f.summary.destination = w["dest"];
            if (!w["type"].empty()) f.summary.flightType = w["type"];
            // Overwritten at each tick, so the last tick's count stands.
            f.summary.groundMinutes = text::Val(w["ground"]) / 60.0;
        } else if (text::StartsWith(e.arg, "report ")) {
            std::istringstream in(e.arg.substr(7));
            ReportPoint r;
            in >> r.verdict;
            r.time = e.time;
            // Written within the tick, before the tick's own "seen" line: the next point is its tick.
            r.trackIndex = f.track.size();
            f.reports.push_back(r);
            // Any verdict but "accepted", "noanswer" included, counts as refused.
            if (r.verdict == "accepted") {
                ++f.summary.reportsFiled;
                // The valid minutes as filed: each accepted report carries its own ("CC").
                std::string address;
                std::getline(in >> std::ws, address);
                const auto cc = address.find("&CC=");
                if (cc != std::string::npos) f.summary.validMinutes += text::Val(address.substr(cc + 4));
            } else
                ++f.summary.reportsRefused;
        }
    }
    MarkStages(f.track);
    // A report after the last tick points one past the track and is pulled back to the last point.
    // With no track every index stays 0, which Gpx checks before indexing.
    for (auto& r : f.reports)
        if (!f.track.empty()) r.trackIndex = std::min(r.trackIndex, f.track.size() - 1);
    // Errors go into ec rather than throwing; bytes sums every regular file under the folder, raw
    // or compressed.
    std::error_code ec;
    for (const auto& file : fs::recursive_directory_iterator(folder, ec))
        if (file.is_regular_file()) f.summary.bytes += static_cast<std::int64_t>(file.file_size(ec));
    return f;
}

std::string FlightCountText(std::size_t flights) {
    if (flights == 0) return "No flight recorded yet.";
    return std::to_string(flights) + (flights == 1 ? " flight" : " flights");
}

std::vector<FlightSummary> ListFlights(const std::string& logbookFolder) {
    std::vector<FlightSummary> out;
    std::error_code ec;
    // Only subfolders are read. A missing logbook folder gives an empty list through ec.
    for (const auto& e : fs::directory_iterator(logbookFolder, ec)) {
        if (!e.is_directory()) continue;
        if (auto f = ReadFlight(e.path().string())) out.push_back(f->summary);
    }
    std::sort(out.begin(), out.end(), [](const FlightSummary& a, const FlightSummary& b) {
        // Newest date first; equal dates fall back to the folder path, descending.
        return a.date != b.date ? a.date > b.date : a.folder > b.folder;
    });
    return out;
}

std::string Gpx(const FlightDetail& f) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"Flightwire\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    // Each report becomes a waypoint at its tick's position, timed by the report itself and named
    // by its verdict.
    for (const auto& r : f.reports) {
        if (f.track.empty()) break;
        const TrackPoint& p = f.track[r.trackIndex];
        s += "  <wpt lat=\"" + Fixed(p.latDeg, 6) + "\" lon=\"" + Fixed(p.lonDeg, 6) + "\"><time>" + Iso8601(r.time) +
             "</time><name>report " + r.verdict + "</name></wpt>\n";
    }
    s += "  <trk><name>" + f.summary.departure + " - " + f.summary.destination + "</name><trkseg>\n";
    // Elevation goes out in metres: 1000 ft gives 304.8.
    for (const auto& p : f.track)
        s += "    <trkpt lat=\"" + Fixed(p.latDeg, 6) + "\" lon=\"" + Fixed(p.lonDeg, 6) + "\"><ele>" +
             Fixed(p.altFt * 0.3048, 1) + "</ele><time>" + Iso8601(p.time) + "</time></trkpt>\n";
    s += "  </trkseg></trk>\n</gpx>\n";
    return s;
}

std::string Csv(const FlightDetail& f) {
    std::string s = "time,latitude,longitude,altitude_ft,ground_speed_kt,phase,stage,report\n";
    std::map<std::size_t, std::string> reports;
    // Reports on the same tick share one cell, joined by ';', as in "refused;accepted".
    for (const auto& r : f.reports) reports[r.trackIndex] += (reports[r.trackIndex].empty() ? "" : ";") + r.verdict;
    for (std::size_t i = 0; i < f.track.size(); ++i) {
        const TrackPoint& p = f.track[i];
        s += TimeText(p.time) + "," + Fixed(p.latDeg, 6) + "," + Fixed(p.lonDeg, 6) + "," + std::to_string(p.altFt) +
             "," + std::to_string(p.groundSpeedKt) + "," + std::to_string(p.phase) + "," + p.stage + "," +
             (reports.count(i) ? reports[i] : "") + "\n";
    }
    return s;
}

}  // namespace fw::record
