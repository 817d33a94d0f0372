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
    if (id.size() <= 4) return false;
    for (const char* p : kPrefixes)
        if (text::StartsWith(id, p)) return true;
    return false;
}

// Navaids are listed with a two-letter region in front of the three-letter name.
std::string NavaidName(const std::string& id) {
    return id.size() == 5 ? text::Mid(id, 3, 3) : id;
}

}  // namespace

bool PickUpFlightPlan(App& app) {
    auto& st = app.st;
    st.strPLNFile.clear();
    st.strRouteType.clear();
    st.strPLNDep.clear();
    st.strPLNDest.clear();

    Step(app, [&] { simdata::GetFLTData(app); });
    std::string name;
    Step(app, [&] { name = ExtractBetween(app, "[GPS_Engine]", "Filename=", "position"); });
    if (name.empty()) return false;

    st.strPLNFile = name + ".PLN";
    std::string result = "NOT FOUND";
    Step(app, [&] { result = simdata::GetPLNData(app); });
    if (result == "NOT FOUND") {
        if (text::Contains(st.strPLNFile, kMyFlightsFolder)) {
            st.strPLNFile.clear();
            return false;
        }
        st.strPLNFile = kMyFlightsFolder + st.strPLNFile;
        Step(app, [&] { result = simdata::GetPLNData(app); });
        if (result == "NOT FOUND") {
            st.strPLNFile.clear();
            return false;
        }
    }

    Step(app, [&] {
        st.strPLNDep = ExtractBetween(app, "departure", "_id=", ",");
        if (st.strPLNDep.empty()) st.strPLNDep = kNA;
    });
    Step(app, [&] {
        st.strPLNDest = ExtractBetween(app, "destination", "_id=", ",");
        if (st.strPLNDest.empty()) st.strPLNDest = kNA;
    });
    Step(app, [&] {
        const std::string type = ExtractBetween(app, "title", "type=", "routetype");
        if (type.empty()) return;
        st.strRouteType = type;
        const double alt = text::Val(ExtractBetween(app, "title", "cruising_altitude=", "departure_id"));
        st.lngPLNCruiseAlt = alt > 0 ? text::CLng(alt) : 0;
    });
    return true;
}

void RouteTypeCheck(App& app) {
    auto& st = app.st;
    if (st.strRouteType != "IFR") return;
    const double n = text::Val(ExtractBetween(app, "[ATC_Aircraft.0]", "NumberofWaypoints=", "NumTaxiRoute"));
    st.strRouteType = n > 0 ? "IFR" : "VFR";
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
    auto& st = app.st;
    double count = 0;
    Step(app, [&] { count = text::Val(ExtractBetween(app, "[GPS_Engine]", "CountWP=", "NextWP")); });
    if (count > 0) {
        Step(app, [&] {
            st.intLastWP = text::CInt(count - 1);
            if (st.intLastWP < 1) {
                st.strNextWP = kNA;
                return;
            }
            const std::string next = ExtractBetween(app, "[GPS_Engine]", "NextWP=", "PlaneStarted");
            if (next.empty()) {
                st.strNextWP = kNA;
                return;
            }
            st.intNextWP = text::CInt(next);
            const std::string id =
                ExtractBetween(app, "[ATC_Aircraft.0]", "Waypoint." + text::Str(st.intNextWP) + "=", ",");
            if (id.empty()) {
                st.strNextWP = kNA;
                return;
            }
            st.strNextWP = id;
            const std::string kindText = ExtractBetween(app, "GET-WAYPOINT-TYPE", id, ",");
            if (kindText.empty()) return;
            const int kind = text::CInt(kindText);
            std::string landing;
            if (kind == 8) landing = ExtractBetween(app, "[ATC_Aircraft.0]", "LandingSequence=", "DepartureRequest");
            st.strNextWP = LabelWaypoint(id, kind, landing);
        });
    } else {
        st.intLastWP = 0;
        st.strOrig = kNA;
        st.strDest = kNA;
    }
    if (st.strOrig == kNA || st.strOrig.empty()) st.strOrig = st.strPLNDep;
    if (st.strDest == kNA || st.strDest.empty()) st.strDest = st.strPLNDest;
}

}  // namespace fw::monitor
