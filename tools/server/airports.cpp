/*
 * Keeps a fixed, compile-time table of airports, each with a four-letter and a three-letter code,
 * a name and a position in degrees. Airports exposes the whole table as a read-only span.
 * FindAirport matches either code after trimming surrounding spaces and returns a copy of the
 * first matching entry. GreatCircleNm measures the distance between two positions in nautical
 * miles with the haversine formula. The table and its lookup are separate from the simulator-side
 * airport table.
 */
#include "airports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "web_text.h"

namespace fw::standin {

namespace {

// to_array deduces the element count from the list. Lookups scan it in this order and return the
// first match.
constexpr std::array kAirports = std::to_array<Airport>({
    {"KJFK", "JFK", "New York John F. Kennedy", 40.6413, -73.7781},
    {"KLGA", "LGA", "New York LaGuardia", 40.7769, -73.8740},
    {"KEWR", "EWR", "Newark Liberty", 40.6895, -74.1745},
    {"KBOS", "BOS", "Boston Logan", 42.3656, -71.0096},
    {"KPHL", "PHL", "Philadelphia", 39.8744, -75.2424},
    {"KIAD", "IAD", "Washington Dulles", 38.9531, -77.4565},
    {"KDCA", "DCA", "Washington Reagan National", 38.8512, -77.0402},
    {"KATL", "ATL", "Atlanta Hartsfield-Jackson", 33.6407, -84.4277},
    {"KCLT", "CLT", "Charlotte Douglas", 35.2144, -80.9473},
    {"KMIA", "MIA", "Miami", 25.7959, -80.2870},
    {"KMCO", "MCO", "Orlando", 28.4312, -81.3081},
    {"KORD", "ORD", "Chicago O'Hare", 41.9742, -87.9073},
    {"KDTW", "DTW", "Detroit Metropolitan", 42.2162, -83.3554},
    {"KMSP", "MSP", "Minneapolis-Saint Paul", 44.8848, -93.2223},
    {"KDFW", "DFW", "Dallas/Fort Worth", 32.8998, -97.0403},
    {"KIAH", "IAH", "Houston George Bush", 29.9902, -95.3368},
    {"KDEN", "DEN", "Denver", 39.8561, -104.6737},
    {"KSLC", "SLC", "Salt Lake City", 40.7899, -111.9791},
    {"KPHX", "PHX", "Phoenix Sky Harbor", 33.4352, -112.0101},
    {"KLAS", "LAS", "Las Vegas Harry Reid", 36.0840, -115.1537},
    {"KSAN", "SAN", "San Diego", 32.7338, -117.1933},
    {"KLAX", "LAX", "Los Angeles", 33.9416, -118.4085},
    {"KSFO", "SFO", "San Francisco", 37.6213, -122.3790},
    {"KSEA", "SEA", "Seattle-Tacoma", 47.4502, -122.3088},
    {"PANC", "ANC", "Anchorage Ted Stevens", 61.1743, -149.9962},
    {"PHNL", "HNL", "Honolulu Daniel K. Inouye", 21.3187, -157.9225},
    {"CYYZ", "YYZ", "Toronto Pearson", 43.6777, -79.6248},
    {"CYUL", "YUL", "Montreal Trudeau", 45.4706, -73.7408},
    {"CYYC", "YYC", "Calgary", 51.1215, -114.0076},
    {"CYVR", "YVR", "Vancouver", 49.1967, -123.1815},
    {"MMMX", "MEX", "Mexico City Benito Juarez", 19.4361, -99.0719},
    {"MMUN", "CUN", "Cancun", 21.0365, -86.8771},
    {"TJSJ", "SJU", "San Juan Luis Munoz Marin", 18.4394, -66.0018},
    {"SKBO", "BOG", "Bogota El Dorado", 4.7016, -74.1469},
    {"SPJC", "LIM", "Lima Jorge Chavez", -12.0219, -77.1143},
    {"SBGR", "GRU", "Sao Paulo Guarulhos", -23.4356, -46.4731},
    {"SCEL", "SCL", "Santiago Arturo Merino Benitez", -33.3930, -70.7858},
    {"SAEZ", "EZE", "Buenos Aires Ezeiza", -34.8222, -58.5358},
    {"BIKF", "KEF", "Keflavik", 63.9850, -22.6056},
    {"EIDW", "DUB", "Dublin", 53.4264, -6.2499},
    {"EGLL", "LHR", "London Heathrow", 51.4700, -0.4543},
    {"EGKK", "LGW", "London Gatwick", 51.1537, -0.1821},
    {"EGCC", "MAN", "Manchester", 53.3537, -2.2750},
    {"LFPG", "CDG", "Paris Charles de Gaulle", 49.0097, 2.5479},
    {"LFPO", "ORY", "Paris Orly", 48.7262, 2.3652},
    {"EHAM", "AMS", "Amsterdam Schiphol", 52.3105, 4.7683},
    {"EBBR", "BRU", "Brussels", 50.9014, 4.4844},
    {"EDDF", "FRA", "Frankfurt", 50.0379, 8.5622},
    {"EDDM", "MUC", "Munich", 48.3537, 11.7750},
    {"EDDB", "BER", "Berlin Brandenburg", 52.3667, 13.5033},
    {"LSZH", "ZRH", "Zurich", 47.4582, 8.5555},
    {"LOWW", "VIE", "Vienna", 48.1103, 16.5697},
    {"LIMC", "MXP", "Milan Malpensa", 45.6306, 8.7281},
    {"LIRF", "FCO", "Rome Fiumicino", 41.8003, 12.2389},
    {"LEMD", "MAD", "Madrid Barajas", 40.4983, -3.5676},
    {"LEBL", "BCN", "Barcelona El Prat", 41.2974, 2.0833},
    {"LPPT", "LIS", "Lisbon Humberto Delgado", 38.7742, -9.1342},
    {"EKCH", "CPH", "Copenhagen Kastrup", 55.6180, 12.6508},
    {"ENGM", "OSL", "Oslo Gardermoen", 60.1976, 11.1004},
    {"ESSA", "ARN", "Stockholm Arlanda", 59.6498, 17.9238},
    {"EFHK", "HEL", "Helsinki-Vantaa", 60.3172, 24.9633},
    {"LTFM", "IST", "Istanbul", 41.2753, 28.7519},
    {"UUEE", "SVO", "Moscow Sheremetyevo", 55.9726, 37.4146},
    {"HECA", "CAI", "Cairo", 30.1219, 31.4056},
    {"LLBG", "TLV", "Tel Aviv Ben Gurion", 32.0055, 34.8854},
    {"OTHH", "DOH", "Doha Hamad", 25.2731, 51.6081},
    {"OMDB", "DXB", "Dubai", 25.2532, 55.3657},
    {"HKJK", "NBO", "Nairobi Jomo Kenyatta", -1.3192, 36.9278},
    {"FAOR", "JNB", "Johannesburg O. R. Tambo", -26.1392, 28.2460},
    {"VIDP", "DEL", "Delhi Indira Gandhi", 28.5562, 77.1000},
    {"VABB", "BOM", "Mumbai Chhatrapati Shivaji", 19.0896, 72.8656},
    {"VTBS", "BKK", "Bangkok Suvarnabhumi", 13.6900, 100.7501},
    {"WSSS", "SIN", "Singapore Changi", 1.3644, 103.9915},
    {"WIII", "CGK", "Jakarta Soekarno-Hatta", -6.1256, 106.6558},
    {"VHHH", "HKG", "Hong Kong", 22.3080, 113.9185},
    {"RPLL", "MNL", "Manila Ninoy Aquino", 14.5086, 121.0194},
    {"ZSPD", "PVG", "Shanghai Pudong", 31.1443, 121.8083},
    {"ZBAA", "PEK", "Beijing Capital", 40.0799, 116.6031},
    {"RKSI", "ICN", "Seoul Incheon", 37.4602, 126.4407},
    {"RJTT", "HND", "Tokyo Haneda", 35.5494, 139.7798},
    {"RJAA", "NRT", "Tokyo Narita", 35.7720, 140.3929},
    {"YSSY", "SYD", "Sydney Kingsford Smith", -33.9399, 151.1753},
    {"YMML", "MEL", "Melbourne", -37.6690, 144.8410},
    {"NZAA", "AKL", "Auckland", -37.0082, 174.7850},
});

}  // namespace

std::span<const Airport> Airports() {
    // The span views static storage, so it stays valid for the life of the program.
    return kAirports;
}

// Only spaces are trimmed; tabs and other whitespace stay and prevent a match.
std::optional<Airport> FindAirport(std::string_view code) {
    while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    const std::string up = UpperAscii(code);
    // Input that is empty or all spaces returns nothing rather than being compared with the table.
    if (up.empty()) return std::nullopt;
    for (const auto& a : kAirports) {
        // Either code matches, so the result of UpperAscii on "sfo" is checked against both fields
        // of each entry; the entry is returned by value.
        if (up == a.icao || up == a.iata) return a;
    }
    return std::nullopt;
}

double GreatCircleNm(double lat1, double lon1, double lat2, double lon2) {
    // Inputs are in degrees and converted here. The radius is the Earth's mean radius expressed in
    // nautical miles.
    constexpr double kRad = std::numbers::pi / 180.0;
    constexpr double kEarthRadiusNm = 3440.065;
    const double dLat = (lat2 - lat1) * kRad;
    const double dLon = (lon2 - lon1) * kRad;
    // a is the haversine of the central angle. It is 0 for identical points and near 1 for
    // antipodal ones.
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // The clamp keeps asin inside its domain when rounding pushes sqrt(a) just above 1, capping
    // the result near π × 3440.065 ≈ 10807 nm. One degree of latitude along a meridian gives 2 ×
    // 3440.065 × asin(sin 0.5°) ≈ 60.04 nm.
    return 2 * kEarthRadiusNm * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace fw::standin
