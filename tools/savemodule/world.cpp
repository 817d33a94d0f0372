/*
 * Holds the simulator-side tables: airports with controller frequencies, navaids, aircraft
 * definitions and routes. Each is built once as a function-local static and searched linearly by
 * identifier, ignoring ASCII case. AircraftCfgText turns one aircraft definition into aircraft.cfg
 * text, and CruiseSpeedOf finds an aircraft by exact variant title. RegionCode picks a
 * two-character region from a position alone. Every identifier in the routes exists in the airport
 * or navaid table, and every route's aircraft title exists among the aircraft variants.
 */
#include "world.h"

#include <cctype>

namespace fw::standin::sim {
namespace {

// Compares lengths first, then each byte uppercased through unsigned char, so "ksea" equals
// "KSEA".
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Positions and frequencies are close to the real ones; nothing depends on their accuracy.
// clang-format off
const std::vector<Airport>& Airports() {
    // Built on first call. The pointers FindAirport returns point into this static list and stay
    // valid for the rest of the program.
    static const std::vector<Airport> list = {
        {"KSEA", "Seattle-Tacoma Intl", "Seattle", "16L", {47.4490, -122.3093}, 433, 128.00, 121.70, 119.90, 120.40,
         119.20, "Seattle Center", 124.20},
        {"KPDX", "Portland Intl", "Portland", "10R", {45.5887, -122.5975}, 31, 118.55, 121.90, 118.70, 124.35, 118.10,
         "Seattle Center", 128.15},
        {"KSFO", "San Francisco Intl", "San Francisco", "28R", {37.6189, -122.3750}, 13, 118.20, 121.80, 120.50,
         135.10, 135.65, "Oakland Center", 127.80},
        {"KLAX", "Los Angeles Intl", "Los Angeles", "24R", {33.9425, -118.4081}, 125, 121.40, 121.75, 133.90, 124.30,
         124.50, "Los Angeles Center", 125.80},
        {"KDEN", "Denver Intl", "Denver", "16R", {39.8617, -104.6731}, 5431, 118.75, 121.85, 133.30, 128.25, 119.30,
         "Denver Center", 133.40},
        {"KPHX", "Phoenix Sky Harbor Intl", "Phoenix", "26", {33.4343, -112.0116}, 1135, 118.10, 119.75, 118.70,
         123.70, 120.70, "Albuquerque Center", 132.90},
        {"KJFK", "John F Kennedy Intl", "Kennedy", "31L", {40.6398, -73.7789}, 13, 135.05, 121.90, 119.10, 135.90,
         132.40, "New York Center", 125.32},
        {"KBFI", "Boeing Field King County Intl", "Boeing", "13R", {47.5300, -122.3020}, 21, 0, 121.90, 120.60, 0,
         119.20, "Seattle Center", 124.20},
        {"KOLM", "Olympia Regional", "Olympia", "17", {46.9694, -122.9025}, 209, 0, 121.60, 124.40, 0, 119.20,
         "Seattle Center", 124.20},
    };
    return list;
}

const std::vector<Navaid>& Navaids() {
    // No navaid identifier equals an airport identifier (SEA versus KSEA), so the airport-first
    // lookup in PlanFromRoute never hides a navaid.
    static const std::vector<Navaid> list = {
        {"SEA", 'V', {47.4354, -122.3097}},   {"OLM", 'V', {46.9718, -122.9016}},
        {"BTG", 'V', {45.7478, -122.5923}},   {"OED", 'V', {42.4797, -122.9128}},
        {"RBL", 'V', {40.0993, -122.2363}},   {"PMD", 'V', {34.6323, -118.0639}},
        {"LAS", 'V', {36.0797, -115.1597}},   {"BCE", 'V', {37.6892, -112.3036}},
        {"DVC", 'V', {37.8089, -108.9317}},   {"TRM", 'V', {33.6282, -116.1603}},
        {"BLH", 'V', {33.5964, -114.7611}},   {"BXK", 'V', {33.4534, -112.8253}},
        {"GEG", 'V', {47.5647, -117.6266}},   {"MLS", 'V', {46.3819, -105.9531}},
        {"FAR", 'V', {46.7536, -96.8511}},    {"BAE", 'V', {43.1172, -88.2845}},
        {"DJB", 'V', {41.3581, -82.1622}},    {"PSB", 'V', {40.9164, -77.9931}},
        {"TMW", 'N', {47.2500, -122.4800}},   {"GUN", 'N', {39.3000, -105.6000}},
        {"ALDER", 'I', {46.4500, -122.8000}}, {"TALEN", 'I', {44.2000, -122.9500}},
        {"KRIEG", 'I', {38.6000, -122.4500}}, {"KENNO", 'I', {36.9500, -113.6000}},
        {"NISQY", 'I', {47.0800, -122.7200}}, {"RVF", 'U', {45.6800, -122.6000}},
        {"DUY", 'U', {37.7200, -122.2800}},   {"LAN", 'U', {39.7500, -104.8500}},
        {"CRI", 'U', {40.6800, -74.1000}},
    };
    return list;
}
// clang-format on

}  // namespace

const Airport* FindAirport(std::string_view ident) {
    for (const auto& a : Airports()) {
        // Returns the first match in table order, or nullptr when the identifier is absent.
        if (SameText(a.ident, ident)) return &a;
    }
    return nullptr;
}

const Navaid* FindNavaid(std::string_view ident) {
    for (const auto& n : Navaids()) {
        if (SameText(n.ident, ident)) return &n;
    }
    return nullptr;
}

std::string RegionCode(LatLon p) {
    // Tests run in order and the first match wins. KSEA (47.45, -122.31) gives "K1", KPHX (33.43,
    // -112.01) fails -117 but passes -102 and gives "K2", and KJFK (40.64, -73.78) falls through
    // to "K6".
    if (p.lat > 49) return "CY";
    if (p.lon < -117 && p.lat > 42) return "K1";
    if (p.lon < -102) return "K2";
    if (p.lon < -88) return "K3";
    return p.lat >= 39 ? "K6" : "K7";
}

// clang-format off
const std::vector<AircraftDef>& BuiltInAircraft() {
    // The DC-3's second section has no title, which ends the client's search in that file; its
    // Skyvale livery is flown but written to no aircraft.cfg, so no section matches it.
    static const std::vector<AircraftDef> list = {
        {"B737_400",
         {{"Boeing 737-400 Skyvale", "Skyvale", "1204"},
          {"Boeing 737-400 Skyvale Retro", "Skyvale", "88"},
          {"Boeing 737-400 Northbound", "Northbound Air", "311"}},
         430, "Boeing", "737-400"},
        {"b777_300",
         {{"Boeing 777-300 Skyvale", "Skyvale", "7"}, {"Boeing 777-300 Pacific Crest", "Pacific Crest", "22"}},
         490, "Boeing", "777-300"},
        {"Learjet45", {{"Learjet 45 Skyvale Express", "Skyvale Express", "4501"}}, 460, "Learjet", "45"},
        {"C172",
         {{"Cessna Skyhawk 172SP", "", ""}, {"Cessna Skyhawk 172SP Skyvale Trainer", "Skyvale Academy", "12"}},
         122, "Cessna", "172SP"},
        {"DC3",
         {{"Douglas DC-3", "", ""}, {"", "", "", false},
          {"Douglas DC-3 Skyvale Heritage", "Skyvale Heritage", "1936", true, false}},
         160, "Douglas", "DC-3"},
    };
    // In the last aircraft, {"", "", "", false} clears hasTitle, and the trailing "true, false"
    // clears installed.
    return list;
}
// clang-format on

std::string AircraftCfgText(const AircraftDef& a) {
    std::string t;
    auto line = [&t](const std::string& s) { t += s + "\r\n"; };
    // Section numbers are list indices, so a skipped variant leaves a gap. The last aircraft
    // writes fltsim.0 and fltsim.1 only, the second of them without a title line.
    for (std::size_t i = 0; i < a.variants.size(); ++i) {
        const auto& v = a.variants[i];
        if (!v.installed) continue;
        line("[fltsim." + std::to_string(i) + "]");
        if (v.hasTitle) line("title=" + v.title);
        line("sim=" + a.folder);
        line("model=");
        line("panel=");
        line("sound=");
        line("texture=" + std::to_string(i));
        // Derived from the index: variant 0 gets N101SV and variant 2 gets N103SV.
        line("atc_id=N" + std::to_string(101 + i) + "SV");
        line("atc_airline=" + v.airline);
        line("atc_flight_number=" + v.flightNumber);
        // ui_manufacturer and ui_type repeat atcType and atcModel.
        line("ui_manufacturer=" + a.atcType);
        line("ui_type=" + a.atcModel);
        line("");
    }
    line("[General]");
    line("atc_type=" + a.atcType);
    line("atc_model=" + a.atcModel);
    line("editable=1");
    // For example: "cruise_speed = 430 ; knots true airspeed".
    line("cruise_speed = " + std::to_string(a.cruiseSpeedKt) + " ; knots true airspeed");
    line("");
    line("[WEIGHT_AND_BALANCE]");
    line("reference_datum_position=0.0, 0.0, 0.0");
    return t;
}

// The title match is exact and case-sensitive. Untitled variants are passed over, but variants
// that are not installed still match, so the last aircraft's third title gives 160.
std::optional<int> CruiseSpeedOf(std::string_view title) {
    for (const auto& a : BuiltInAircraft()) {
        for (const auto& v : a.variants) {
            if (v.hasTitle && v.title == title) return a.cruiseSpeedKt;
        }
    }
    return std::nullopt;
}

// clang-format off
const std::vector<RouteDef>& BuiltInRoutes() {
    // Each route gives its name, type, route type, cruise altitude in feet, identifiers from
    // departure to destination, and a default aircraft title.
    static const std::vector<RouteDef> list = {
        {"KSEA to KPDX", "IFR", 2, 19000, {"KSEA", "SEA", "OLM", "ALDER", "BTG", "RVF", "KPDX"},
         "Boeing 737-400 Skyvale"},
        {"KSEA to KSFO", "IFR", 3, 35000, {"KSEA", "SEA", "OLM", "BTG", "TALEN", "OED", "RBL", "KRIEG", "DUY", "KSFO"},
         "Boeing 737-400 Northbound"},
        {"KLAX to KDEN", "IFR", 3, 37000, {"KLAX", "PMD", "LAS", "KENNO", "BCE", "DVC", "GUN", "LAN", "KDEN"},
         "Boeing 777-300 Skyvale"},
        {"KLAX to KPHX", "IFR", 3, 33000, {"KLAX", "TRM", "BLH", "BXK", "KPHX"}, "Learjet 45 Skyvale Express"},
        {"KSEA to KJFK", "IFR", 3, 37000, {"KSEA", "SEA", "GEG", "MLS", "FAR", "BAE", "DJB", "PSB", "CRI", "KJFK"},
         "Boeing 777-300 Pacific Crest"},
        {"KPDX to KSEA", "IFR", 2, 12000, {"KPDX", "BTG", "OLM", "SEA", "KSEA"}, "Douglas DC-3 Skyvale Heritage"},
        {"KBFI to KOLM", "VFR", 1, 5500, {"KBFI", "TMW", "NISQY", "KOLM"}, "Cessna Skyhawk 172SP Skyvale Trainer"},
    };
    return list;
}
// clang-format on

const RouteDef* FindRoute(std::string_view name) {
    // Ignores case, so "ksea to kpdx" finds the first route.
    for (const auto& r : BuiltInRoutes()) {
        if (SameText(r.name, name)) return &r;
    }
    return nullptr;
}

}  // namespace fw::standin::sim
