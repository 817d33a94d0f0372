/*
 * Reads the flight plan and the next waypoint from the simulator's flight files. PickUpFlightPlan
 * loads the flight file and takes the plan name from its GPS section. It then loads that name plus
 * ".PLN", retrying once under kMyFlightsFolder, and fills app.plan with departure, destination,
 * route type and cruise altitude. RouteTypeCheck turns an IFR plan with no waypoints into VFR.
 * ReadNextWaypoint labels the next waypoint by kind through LabelWaypoint and falls back to
 * app.plan's departure and destination where the snapshot has none.
 */
#include "monitor/flightplan.h"

#include "common/text.h"
#include "monitor/snapshot.h"
#include "simdata/extraction.h"
#include "simdata/loading.h"

namespace fw::monitor {

namespace {

using simdata::ExtractBetween;

// Intersections near airports carry the region in front of the name.
bool HasRegionPrefix(const std::string& id) {
    static constexpr const char* kPrefixes[] = {"K2", "K3", "K5", "K6", "K7", "CY"};
    // Ids of four characters or fewer are never treated as prefixed; "K2ABCD" has the prefix, and
    // LabelWaypoint shows it as "ABCD".
    if (id.size() <= 4) return false;
    for (const char* p : kPrefixes)
        if (text::StartsWith(id, p)) return true;
    return false;
}

// Navaids are listed with a two-letter region in front of the three-letter name.
std::string NavaidName(const std::string& id) {
    // A five-character id such as "XXABC" keeps characters three to five, "ABC"; an id of any
    // other length is used whole.
    return id.size() == 5 ? text::Mid(id, 3, 3) : id;
}

}  // namespace

bool PickUpFlightPlan(App& app) {
    // Cleared first, so every false return leaves file, route type, departure and destination
    // empty.
    app.plan.file.clear();
    app.plan.routeType.clear();
    app.plan.departure.clear();
    app.plan.destination.clear();

    Step(app, [&] { simdata::LoadFlightFile(app); });
    std::string name;
    Step(app, [&] { name = ExtractBetween(app, "[GPS_Engine]", "Filename=", "position"); });
    if (name.empty()) return false;

    app.plan.file = name + ".PLN";
    std::string result = "NOT FOUND";
    Step(app, [&] { result = simdata::LoadFlightPlan(app); });
    // A name already inside kMyFlightsFolder is not retried, so the folder is never put in front
    // twice.
    if (result == "NOT FOUND") {
        if (text::Contains(app.plan.file, kMyFlightsFolder)) {
            app.plan.file.clear();
            return false;
        }
        app.plan.file = kMyFlightsFolder + app.plan.file;
        Step(app, [&] { result = simdata::LoadFlightPlan(app); });
        if (result == "NOT FOUND") {
            app.plan.file.clear();
            return false;
        }
    }

    Step(app, [&] {
        app.plan.departure = ExtractBetween(app, "departure", "_id=", ",");
        // A missing airport becomes kNA rather than empty, which the display marks for attention.
        if (app.plan.departure.empty()) app.plan.departure = kNA;
    });
    Step(app, [&] {
        app.plan.destination = ExtractBetween(app, "destination", "_id=", ",");
        if (app.plan.destination.empty()) app.plan.destination = kNA;
    });
    Step(app, [&] {
        const std::string type = ExtractBetween(app, "title", "type=", "routetype");
        // Without a route type, both the route type and the cruise altitude keep their earlier
        // values.
        if (type.empty()) return;
        app.plan.routeType = type;
        const double alt = text::Val(ExtractBetween(app, "title", "cruising_altitude=", "departure_id"));
        // A zero, negative or unreadable altitude is stored as 0.
        app.plan.cruiseAltitudeFt = alt > 0 ? text::CLng(alt) : 0;
    });
    return true;
}

void RouteTypeCheck(App& app) {
    if (app.plan.routeType != "IFR") return;
    const double n = text::Val(ExtractBetween(app, "[ATC_Aircraft.0]", "NumberofWaypoints=", "NumTaxiRoute"));
    // A missing or zero waypoint count reads as 0, so the plan becomes VFR.
    app.plan.routeType = n > 0 ? "IFR" : "VFR";
}

std::string LabelWaypoint(const std::string& identifier, int kind, const std::string& landingSequence) {
    switch (kind) {
        case 1:
            return identifier + " [Airport]";
        case 2:
            return (HasRegionPrefix(identifier) ? text::Mid(identifier, 3) : identifier) + " [Intersection]";
        case 3:
            return NavaidName(identifier) + " [VOR]";
        case 4:
            return NavaidName(identifier) + " [NDB]";
        case 8:
            return NavaidName(identifier) +
                   (landingSequence.empty() ? std::string(" [ATC CONTROLLED APPROACH]") : " [" + landingSequence + "]");
        default:
            return identifier;
    }
}

void ReadNextWaypoint(App& app) {
    double count = 0;
    Step(app, [&] { count = text::Val(ExtractBetween(app, "[GPS_Engine]", "CountWP=", "NextWP")); });
    if (count > 0) {
        Step(app, [&] {
            app.snapshot.lastWaypointIndex = text::CInt(count - 1);
            // CountWP=1 gives lastWaypointIndex 0, so the next waypoint is kNA and no further
            // lookups are made.
            if (app.snapshot.lastWaypointIndex < 1) {
                app.snapshot.nextWaypoint = kNA;
                return;
            }
            const std::string next = ExtractBetween(app, "[GPS_Engine]", "NextWP=", "PlaneStarted");
            if (next.empty()) {
                app.snapshot.nextWaypoint = kNA;
                return;
            }
            app.snapshot.nextWaypointIndex = text::CInt(next);
            const std::string id = ExtractBetween(app, "[ATC_Aircraft.0]",
                                                  "Waypoint." + text::Str(app.snapshot.nextWaypointIndex) + "=", ",");
            if (id.empty()) {
                app.snapshot.nextWaypoint = kNA;
                return;
            }
            app.snapshot.nextWaypoint = id;
            const std::string kindText = ExtractBetween(app, "GET-WAYPOINT-TYPE", id, ",");
            // An unknown kind leaves the raw id as the next waypoint.
            if (kindText.empty()) return;
            const int kind = text::CInt(kindText);
            std::string landing;
            if (kind == 8) landing = ExtractBetween(app, "[ATC_Aircraft.0]", "LandingSequence=", "DepartureRequest");
            app.snapshot.nextWaypoint = LabelWaypoint(id, kind, landing);
        });
    } else {
        // Setting kNA here makes the fallback below fill origin and destination from the plan.
        app.snapshot.lastWaypointIndex = 0;
        app.snapshot.origin = kNA;
        app.snapshot.destination = kNA;
    }
    if (app.snapshot.origin == kNA || app.snapshot.origin.empty()) app.snapshot.origin = app.plan.departure;
    if (app.snapshot.destination == kNA || app.snapshot.destination.empty())
        app.snapshot.destination = app.plan.destination;
}

}  // namespace fw::monitor
