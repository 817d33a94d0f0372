/*
 * Gives the great-circle geometry that the flight script uses to place the aircraft along its
 * route, and writes and reads the two position texts of the simulator's files. Distances and
 * positions use a sphere of radius kEarthRadiusNm, in degrees at the interface and radians inside.
 * DmsText and DmText round the whole angle to hundredths of their smallest unit before splitting
 * it, so a carry moves into the minutes or degrees. ParseAngle reads either text form back.
 */
#include "geo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fw::standin::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr char kDegreeSign = '\xB0';  // one byte in Windows-1252

double Rad(double d) {
    return d * kPi / 180.0;
}
double Deg(double r) {
    return r * 180.0 / kPi;
}

// std::fmod keeps the sign of its first argument, so a negative remainder is moved up by 360. For
// example, -90 becomes 270, and 360 becomes 0.
double Norm360(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Hemisphere letter, degrees, minutes and hundredths of seconds, carried so that 60 never shows.
std::string DmsText(double value, char pos, char neg, int degreeDigits) {
    const char hemi = value < 0 ? neg : pos;
    long long hundredths = std::llround(std::fabs(value) * 3600.0 * 100.0);
    const long long deg = hundredths / (3600 * 100);
    hundredths -= deg * 3600 * 100;
    const long long min = hundredths / (60 * 100);
    hundredths -= min * 60 * 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c%0*lld%c %02lld' %02lld.%02lld\"", hemi, degreeDigits, deg, kDegreeSign, min,
                  hundredths / 100, hundredths % 100);
    return buf;
}

// Uses the same scheme in hundredths of a minute. For example, 47.44983 gives 284699, which splits
// into 47 degrees and 2699, and prints as N47° 26.99'.
std::string DmText(double value, char pos, char neg) {
    const char hemi = value < 0 ? neg : pos;
    long long hundredths = std::llround(std::fabs(value) * 60.0 * 100.0);  // of minutes
    const long long deg = hundredths / (60 * 100);
    hundredths -= deg * 60 * 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c%lld%c %02lld.%02lld'", hemi, deg, kDegreeSign, hundredths / 100,
                  hundredths % 100);
    return buf;
}

}  // namespace

// Uses the haversine form. The min clamps h, which rounding can push just above 1, so that asin
// never gets a value outside its domain.
double DistanceNm(LatLon a, LatLon b) {
    const double dLat = Rad(b.lat - a.lat), dLon = Rad(b.lon - a.lon);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(Rad(a.lat)) * std::cos(Rad(b.lat)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadiusNm * std::asin(std::min(1.0, std::sqrt(h)));
}

double InitialBearing(LatLon a, LatLon b) {
    const double p1 = Rad(a.lat), p2 = Rad(b.lat), dl = Rad(b.lon - a.lon);
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    return Norm360(Deg(std::atan2(y, x)));
}

// Scales the unit vectors of both ends by the spherical weights and turns their sum back into
// latitude and longitude. Points closer than 1e-12 radians return a, because sin(d) would
// otherwise divide by zero.
LatLon Interpolate(LatLon a, LatLon b, double f) {
    const double d = DistanceNm(a, b) / kEarthRadiusNm;
    if (d < 1e-12) return a;
    const double sa = std::sin((1 - f) * d) / std::sin(d), sb = std::sin(f * d) / std::sin(d);
    const double p1 = Rad(a.lat), l1 = Rad(a.lon), p2 = Rad(b.lat), l2 = Rad(b.lon);
    const double x = sa * std::cos(p1) * std::cos(l1) + sb * std::cos(p2) * std::cos(l2);
    const double y = sa * std::cos(p1) * std::sin(l1) + sb * std::cos(p2) * std::sin(l2);
    const double z = sa * std::sin(p1) + sb * std::sin(p2);
    return {Deg(std::atan2(z, std::sqrt(x * x + y * y))), Deg(std::atan2(y, x))};
}

LatLon Destination(LatLon a, double bearingDeg, double distNm) {
    const double d = distNm / kEarthRadiusNm, t = Rad(bearingDeg), p1 = Rad(a.lat), l1 = Rad(a.lon);
    const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(t));
    const double l2 =
        l1 + std::atan2(std::sin(t) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
    // l1 and the atan2 term each lie within ±π, so one wrap brings the longitude back into
    // -180..180.
    double lon = Deg(l2);
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    return {Deg(p2), lon};
}

std::string FltLatitude(double lat) {
    return DmsText(lat, 'N', 'S', 3);
}
std::string FltLongitude(double lon) {
    return DmsText(lon, 'E', 'W', 3);
}
std::string PlnLatitude(double lat) {
    return DmText(lat, 'N', 'S');
}
std::string PlnLongitude(double lon) {
    return DmText(lon, 'E', 'W');
}

// Takes the first non-blank character as the hemisphere letter. Up to three numbers are then read
// as degrees, minutes and seconds, and anything between them is skipped. Blank text gives 0. Any
// letter other than S or W leaves the value positive.
double ParseAngle(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return 0;
    const char hemi = text[i++];
    double parts[3] = {0, 0, 0};
    int n = 0;
    while (i < text.size() && n < 3) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= '0' && c <= '9') || c == '.') {
            char* end = nullptr;
            parts[n++] = std::strtod(text.c_str() + i, &end);
            i = static_cast<std::size_t>(end - text.c_str());
        } else {
            ++i;
        }
    }
    const double v = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    return (hemi == 'S' || hemi == 'W') ? -v : v;
}

}  // namespace fw::standin::sim
