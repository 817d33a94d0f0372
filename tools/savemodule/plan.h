#pragma once
// Flight plans (.PLN) as the simulator writes them, and as the stand-in reads them back to fly them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo.h"
#include "world.h"

namespace fw::standin::sim {

struct PlanWaypoint {
    std::string ident;
    char kind = 'I';  // 'A' airport, 'V' VOR, 'N' NDB, 'I' intersection, 'U' approach fix
    LatLon pos;
    double altFt = 0;
};

struct FlightPlan {
    std::string name;  // file name without ".PLN"
    std::string title;
    std::string type = "IFR";
    int routeType = 0;
    long cruiseAltFt = 0;
    std::vector<PlanWaypoint> waypoints;  // departure first, destination last
    const std::string& departure() const { return waypoints.front().ident; }
    const std::string& destination() const { return waypoints.back().ident; }
};

// A built-in route resolved against the airport and navaid tables; nothing when an identifier is unknown.
std::optional<FlightPlan> PlanFromRoute(const RouteDef& r);
// The .PLN text (CR LF line ends, Windows-1252).
std::string PlanText(const FlightPlan& p);
// Reads a .PLN text; nothing when it has fewer than two waypoints.
std::optional<FlightPlan> ParsePlan(std::string_view text, const std::string& name);

}  // namespace fw::standin::sim
