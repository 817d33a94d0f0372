/*
 * Converts between flight plans and .PLN text. PlanFromRoute resolves a route's identifiers
 * against the airport and navaid tables. PlanText writes the plan as key=value lines. ParsePlan
 * reads such text back, ignoring the case of keys and skipping waypoint lines it cannot use.
 * PlanFromRoute and ParsePlan both refuse plans with fewer than two waypoints, and the first and
 * last waypoints serve as departure and destination. PlanText reads front() and back() directly,
 * so it expects a plan that meets that rule.
 */
#include "plan.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace fw::standin::sim {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips spaces and tabs at both ends, and carriage returns at the end only, so a CR LF line split
// on LF loses its CR.
std::string TrimSpaces(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> SplitCommas(std::string_view s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The loop runs one step past the end so that the last field is pushed. "a,,b" gives three
    // fields with an empty middle one, and empty input gives one empty field.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == ',') {
            out.push_back(TrimSpaces(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    return out;
}

std::string AltText(double ft) {
    char buf[32];
    // Always signed, zero-padded to ten characters with two decimals: 433 gives "+000433.00" and
    // -12.5 gives "-000012.50".
    std::snprintf(buf, sizeof buf, "%+010.2f", ft);
    return buf;
}

std::string PointText(const PlanWaypoint& w) {
    return PlnLatitude(w.pos.lat) + ", " + PlnLongitude(w.pos.lon) + ", " + AltText(w.altFt);
}

}  // namespace

std::optional<FlightPlan> PlanFromRoute(const RouteDef& r) {
    FlightPlan p;
    p.name = r.name;
    p.title = r.name;
    p.type = r.type;
    p.routeType = r.routeType;
    p.cruiseAltFt = r.cruiseAltFt;
    for (const auto& id : r.idents) {
        // Airports are tried first, so an identifier in both tables would become an 'A' waypoint
        // at the field's elevation. Navaids get altitude 0.
        if (const Airport* a = FindAirport(id)) {
            p.waypoints.push_back({a->ident, 'A', a->pos, a->elevationFt});
        } else if (const Navaid* n = FindNavaid(id)) {
            p.waypoints.push_back({n->ident, n->kind, n->pos, 0});
        } else {
            // One unknown identifier drops the whole route, and Install then writes no file for
            // it.
            return std::nullopt;
        }
    }
    if (p.waypoints.size() < 2) return std::nullopt;
    return p;
}

std::string PlanText(const FlightPlan& p) {
    std::string t;
    auto line = [&t](const std::string& s) { t += s + "\r\n"; };
    const auto& dep = p.waypoints.front();
    const auto& dest = p.waypoints.back();
    // Null when an endpoint is not in the airport table. The lines below then fall back to runway
    // "1" and to the bare identifier as the name.
    const Airport* depApt = FindAirport(dep.ident);
    const Airport* destApt = FindAirport(dest.ident);
    line("[flightplan]");
    line("AppVersion=8.0.0.0");
    // The client reads the route type between "type=" and "routetype", and the cruising altitude up to
    // "departure_id": those keys follow each other in this order.
    line("title=" + p.title);
    line("description=" + dep.ident + ", " + dest.ident);
    line("type=" + p.type);
    line("routetype=" + std::to_string(p.routeType));
    line("cruising_altitude=" + std::to_string(p.cruiseAltFt));
    line("departure_id=" + dep.ident + ", " + PointText(dep));
    line("departure_position=" + std::string(depApt ? depApt->runway : "1"));
    line("destination_id=" + dest.ident + ", " + PointText(dest));
    line("departure_name=" + std::string(depApt ? depApt->name : dep.ident));
    line("destination_name=" + std::string(destApt ? destApt->name : dest.ident));
    for (std::size_t i = 0; i < p.waypoints.size(); ++i) {
        const auto& w = p.waypoints[i];
        // Numbered from 0 in plan order, each with a trailing ", ". For example: "waypoint.0=KSEA,
        // A, <lat>, <lon>, +000433.00, ".
        line("waypoint." + std::to_string(i) + "=" + w.ident + ", " + std::string(1, w.kind) + ", " + PointText(w) +
             ", ");
    }
    return t;
}

// The title starts as the given name and is replaced only if a title key appears.
std::optional<FlightPlan> ParsePlan(std::string_view text, const std::string& name) {
    FlightPlan p;
    p.name = name;
    p.title = name;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A final line with no LF is still read; pos then passes the end and the loop stops.
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = TrimSpaces(text.substr(pos, end - pos));
        pos = end + 1;
        const auto eq = line.find('=');
        // Lines without '=', such as section headers, are skipped.
        if (eq == std::string::npos) continue;
        const std::string key = Lower(TrimSpaces(line.substr(0, eq)));
        const std::string value = TrimSpaces(line.substr(eq + 1));
        if (key == "title") {
            p.title = value;
        } else if (key == "type") {
            p.type = value;
        } else if (key == "routetype") {
            // atoi and atol yield 0 for text that is not numeric.
            p.routeType = std::atoi(value.c_str());
        } else if (key == "cruising_altitude") {
            p.cruiseAltFt = std::atol(value.c_str());
        } else if (key.rfind("waypoint.", 0) == 0) {
            const auto f = SplitCommas(value);
            // Needs ident, kind, latitude and longitude. The form PlanText writes splits into six
            // fields, the last one empty because of the trailing comma.
            if (f.size() < 4 || f[0].empty()) continue;
            PlanWaypoint w;
            w.ident = f[0];
            // Only the first character of the kind is kept, uppercased; an empty kind becomes 'I'.
            w.kind = f[1].empty() ? 'I' : static_cast<char>(std::toupper(static_cast<unsigned char>(f[1][0])));
            w.pos = {ParseAngle(f[2]), ParseAngle(f[3])};
            // "+000433.00" gives 433. A missing altitude gives 0.
            w.altFt = f.size() > 4 ? std::atof(f[4].c_str()) : 0;
            p.waypoints.push_back(w);
        }
    }
    if (p.waypoints.size() < 2) return std::nullopt;
    // Airports keep the elevation of the table when the plan gives none.
    for (auto& w : p.waypoints) {
        // Only an exact 0 is filled in, and only for airports found in the table.
        if (w.kind == 'A' && w.altFt == 0) {
            if (const Airport* a = FindAirport(w.ident)) w.altFt = a->elevationFt;
        }
    }
    return p;
}

}  // namespace fw::standin::sim
