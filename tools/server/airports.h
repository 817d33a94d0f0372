#pragma once
// The built-in table of major airports that the public time-and-distance, weather and map pages use.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fw::standin {

struct Airport {
    const char* icao;
    const char* iata;
    const char* name;
    double lat;  // decimal degrees, north positive
    double lon;  // decimal degrees, east positive
};

std::span<const Airport> Airports();
// By ICAO or IATA code, without regard to case and surrounding spaces.
std::optional<Airport> FindAirport(std::string_view code);

// Great-circle distance in nautical miles (haversine on a sphere of 3440.065 nm).
double GreatCircleNm(double lat1, double lon1, double lat2, double lon2);

inline constexpr double kStatuteMilesPerNm = 1.150779;
inline constexpr double kKmPerNm = 1.852;

}  // namespace fw::standin
