#pragma once
// What the stand-in's simulator installation holds: airports with their controllers, navaids, the
// flight plans and aircraft that `install` lays down.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo.h"

namespace fw::standin::sim {

// Controllers of one airport; frequencies in MHz.
struct Airport {
    std::string ident, name, city, runway;
    LatLon pos;
    double elevationFt = 0;
    double clearance = 0, ground = 0, tower = 0, departure = 0, approach = 0;
    std::string center;  // the en-route controller around it ("Seattle Center")
    double centerFreq = 0;
};
const Airport* FindAirport(std::string_view ident);

struct Navaid {
    std::string ident;
    char kind;  // 'V' VOR, 'N' NDB, 'I' intersection, 'U' approach fix
    LatLon pos;
};
const Navaid* FindNavaid(std::string_view ident);

// The two-character region code that the simulator's ATC puts in front of a navaid identifier.
std::string RegionCode(LatLon pos);

struct AircraftVariant {
    std::string title, airline, flightNumber;
    bool hasTitle = true;   // a section without a "title=" line ends the client's search in that file
    bool installed = true;  // false: flown, but in no aircraft.cfg (the client then asks the pilot)
};
struct AircraftDef {
    std::string folder;  // as a Windows install spells it
    std::vector<AircraftVariant> variants;
    int cruiseSpeedKt = 0;
    std::string atcType, atcModel;
};
const std::vector<AircraftDef>& BuiltInAircraft();
// The aircraft.cfg text of one aircraft (CR LF line ends).
std::string AircraftCfgText(const AircraftDef& a);
// The cruise speed of the aircraft with this title, if one of the built-in ones has it.
std::optional<int> CruiseSpeedOf(std::string_view title);

// A route of the built-in flight plans, before it is written as a .PLN file.
struct RouteDef {
    std::string name;  // file name without ".PLN"
    std::string type;  // "IFR" or "VFR"
    int routeType = 0;
    long cruiseAltFt = 0;
    std::vector<std::string> idents;  // departure, navaids, destination
    std::string aircraftTitle;        // flown by default
};
const std::vector<RouteDef>& BuiltInRoutes();
const RouteDef* FindRoute(std::string_view name);  // ignoring case

}  // namespace fw::standin::sim
