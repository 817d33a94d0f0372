#pragma once
// Great-circle geometry and the position texts of the simulator's files.
#include <string>

namespace fw::standin::sim {

struct LatLon {
    double lat = 0;  // degrees, north positive
    double lon = 0;  // degrees, east positive
};

inline constexpr double kEarthRadiusNm = 3440.065;
inline constexpr double kFeetPerSecondPerKnot = 1.6878099;

double DistanceNm(LatLon a, LatLon b);
// True course from a towards b at a, 0 to 360.
double InitialBearing(LatLon a, LatLon b);
// The point a fraction f of the way from a to b along the great circle.
LatLon Interpolate(LatLon a, LatLon b, double f);
// The point at a distance along a true course from a.
LatLon Destination(LatLon a, double bearingDeg, double distNm);

// Flight file position: "N047° 25' 53.29\"" with three-digit degrees, a Windows-1252 degree sign and
// the seconds' closing quote.
std::string FltLatitude(double lat);
std::string FltLongitude(double lon);
// Flight plan position: "N47° 26.99'".
std::string PlnLatitude(double lat);
std::string PlnLongitude(double lon);
// Reads either form back (degrees, minutes, optional seconds); the hemisphere letter gives the sign.
double ParseAngle(const std::string& text);

}  // namespace fw::standin::sim
