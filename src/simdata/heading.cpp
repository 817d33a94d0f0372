#include "simdata/heading.h"

#include <array>
#include <cmath>
#include <optional>

#include "common/text.h"
#include "simdata/heading_table.h"

namespace fw::simdata {

namespace {

// Grid layout (table order): rows 88, 85, 80 ... 0 north, then 0, 5 ... 85, 88 south; columns
// 179, 175 ... 0 west, then 0, 5 ... 175, 179 east. The 0 row and the 0 column exist in both
// hemispheres; 88 and 179 are the edges.
constexpr int kNorthRows = kHdgGridRows / 2;       // 19: 88, 85, 80 ... 0
constexpr int kWestColumns = kHdgGridColumns / 2;  // 37: 179, 175 ... 0

// The side digit and the whole degrees in three digits ("1085"); grid degrees are 0 to 181.
std::string Key(bool positiveSide, int deg) {
    const int a = deg < 0 ? -deg : deg;
    if (a > 999) return (positiveSide ? "1" : "0") + text::Format(a, "000");
    return {positiveSide ? '1' : '0', static_cast<char>('0' + a / 100), static_cast<char>('0' + a / 10 % 10),
            static_cast<char>('0' + a % 10)};
}

// Row of a grid latitude (signed degrees); 0 belongs to the hemisphere of the cell being read.
int RowOf(int lat, bool north) {
    const int a = lat < 0 ? -lat : lat;
    const int fromEquator = a == 88 ? kNorthRows - 1 : a / 5;  // 0 .. 17, the pole row 18
    return north ? kNorthRows - 1 - fromEquator : kNorthRows + fromEquator;
}

// Column of a grid longitude (signed degrees, -179 .. 179); 0 as for RowOf.
int ColumnOf(int lon, bool east) {
    const int a = lon < 0 ? -lon : lon;
    const int fromGreenwich = a == 179 ? kWestColumns - 1 : a / 5;  // 0 .. 35, the edge 36
    return east ? kWestColumns + fromGreenwich : kWestColumns - 1 - fromGreenwich;
}

// The grid record at row r, column c: found at its place in table order, or looked up by its keys
// when the table was built in another order.
const HdgPoint* PointAt(const std::vector<HdgPoint>& table, int r, int c, bool north, bool east, int lat, int lon) {
    const std::string latKey = Key(north, lat);
    const std::string longKey = Key(east, lon);
    const auto i = static_cast<std::size_t>(r * kHdgGridColumns + c);
    if (i < table.size() && table[i].latitudeKey == latKey && table[i].longitudeKey == longKey) return &table[i];
    for (const HdgPoint& p : table)
        if (p.latitudeKey == latKey && p.longitudeKey == longKey) return &p;
    return nullptr;
}

// A point's working value: its variation minus 1, to six decimals.
double Working(const HdgPoint& p) {
    return text::RoundDecimals(p.variationDeg - 1.0, 6);
}

// Signed degrees from a position text: hemisphere letter, degrees in characters 2-4, minutes in
// characters 6-7.
double Degrees(const std::string& s, char positiveLetter) {
    const double v = text::Val(text::Mid(s, 2, 3)) + text::Val(text::Mid(s, 6, 2)) / 60.0;
    return s[0] == positiveLetter ? v : -v;
}

// The interpolated variation at a position, or nothing when a corner of its cell is missing.
std::optional<double> Variation(const std::vector<HdgPoint>& table, double lat, double lon) {
    // Latitude cell; beyond 88 degrees the pole row stands alone.
    lat = std::fmax(-88.0, std::fmin(88.0, lat));
    int y0 = 0, y1 = 0;
    if (lat >= 85.0) {
        y0 = 85, y1 = 88;
    } else if (lat <= -85.0) {
        y0 = -88, y1 = -85;
    } else {
        y0 = static_cast<int>(std::floor(lat / 5.0)) * 5;
        y1 = y0 + 5;
    }
    const bool northCell = y0 >= 0;

    // Longitude cell; between the 179 columns the cell spans the date line.
    lon = std::fmod(lon + 180.0, 360.0);
    if (lon < 0) lon += 360.0;
    lon -= 180.0;  // -180 <= lon < 180
    int x0 = 0, x1 = 0;
    if (lon >= 179.0) {
        x0 = 179, x1 = 181;
    } else if (lon < -179.0) {
        x0 = -181, x1 = -179;
    } else if (lon >= 175.0) {
        x0 = 175, x1 = 179;
    } else if (lon < -175.0) {
        x0 = -179, x1 = -175;
    } else {
        x0 = static_cast<int>(std::floor(lon / 5.0)) * 5;
        x1 = x0 + 5;
    }
    const auto column = [&](int x, bool cellEast) {
        if (x == 181) return std::array<int, 2>{ColumnOf(-179, false), -179};
        if (x == -181) return std::array<int, 2>{ColumnOf(179, true), 179};
        return std::array<int, 2>{ColumnOf(x, cellEast), x};
    };
    const bool eastCell = x0 >= 0;
    const auto [c0, lon0] = column(x0, eastCell);
    const auto [c1, lon1] = column(x1, eastCell && x1 != 181);
    const int r0 = RowOf(y0, northCell), r1 = RowOf(y1, northCell);

    const auto keyEast = [](int c) { return c >= kWestColumns; };
    const HdgPoint* p00 = PointAt(table, r0, c0, northCell, keyEast(c0), y0, lon0);
    const HdgPoint* p10 = PointAt(table, r0, c1, northCell, keyEast(c1), y0, lon1);
    const HdgPoint* p01 = PointAt(table, r1, c0, northCell, keyEast(c0), y1, lon0);
    const HdgPoint* p11 = PointAt(table, r1, c1, northCell, keyEast(c1), y1, lon1);
    if (!p00 || !p10 || !p01 || !p11) return std::nullopt;

    // Near the magnetic poles the corners may lie on both sides of +-180 degrees: read them all
    // on the side of the first corner so that the interpolation goes the short way round.
    std::array<double, 4> w{Working(*p00), Working(*p10), Working(*p01), Working(*p11)};
    for (double& v : w) {
        double d = std::fmod(v - w[0], 360.0);  // within half a turn of the first corner
        if (d > 180.0) d -= 360.0;
        if (d < -180.0) d += 360.0;
        v = w[0] + d;
    }
    const double t = (lon - x0) / (x1 - x0);
    const double u = (lat - y0) / (y1 - y0);
    return (1 - t) * (1 - u) * w[0] + t * (1 - u) * w[1] + (1 - t) * u * w[2] + t * u * w[3];
}

// Whole turns taken off a heading above 360 in one step, whatever its size: the result lies in
// (0, 360], and exactly 360 stays 360. A heading that is no number (an infinite one in the flight
// file) gives 0, so that the caller answers 360.
double ReduceHeading(double hdg) {
    if (!std::isfinite(hdg)) return 0;
    if (hdg <= 360) return hdg;
    const double r = std::fmod(hdg, 360.0);
    return r == 0 ? 360 : r;
}

}  // namespace

void LoadMagneticVariationGrid(App& app) {
    app.wt.lstHdgValues.clear();
    app.hdgTable.clear();
    app.hdgTable.reserve(kHdgGridPoints);
    for (const HdgGridPoint& p : kHdgGrid) app.hdgTable.push_back(HdgPoint{p.latKey, p.longKey, p.variation});
}

double MagneticHeading(App& app, const std::string& latitudeText, const std::string& longitudeText,
                       double trueHeadingDeg) {
    if (latitudeText.empty() || longitudeText.empty()) return 0;
    app.yield();
    const double lat = Degrees(latitudeText, 'N');
    const double lon = Degrees(longitudeText, 'E');
    const double variation = text::RoundDecimals(Variation(app.hdgTable, lat, lon).value_or(0.0), 6);

    double out = 0;
    if (variation != 0) out = ReduceHeading(trueHeadingDeg + 360 - variation);
    out = text::RoundHalfAway(out);
    return out == 0 ? 360 : out;
}

}  // namespace fw::simdata
