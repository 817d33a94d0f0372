// Writes the magnetic variation grid (src/simdata/heading_table.cpp) from a World Magnetic Model
// coefficient file (.COF): the declination at every grid point, at altitude 0 and at the model's
// epoch, east positive, in degrees.
//
//   fw_maggrid WMM.COF heading_table.cpp
//
// The grid is 38 latitude rows by 74 longitude columns, every 5 degrees, in the order the heading
// look-up expects: rows 88, 85, 80 ... 0 north, then 0, 5 ... 85, 88 south; within every row the
// columns 179, 175 ... 5, 0 west, then 0, 5 ... 175, 179 east. The edge rows and columns are
// evaluated where their keys say (88 and 179 degrees).
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// WGS 84 ellipsoid and the model's reference radius, km.
constexpr double kA = 6378.137;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kE2 = kF * (2.0 - kF);
constexpr double kRefRadius = 6371.2;

struct Model {
    double epoch = 0;
    std::string name;
    std::string date;
    int nMax = 0;
    // Main field coefficients in nT, g[n][m] and h[n][m].
    std::vector<std::vector<double>> g, h;
};

bool ReadCof(const std::string& path, Model& model) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    if (!std::getline(in, line)) return false;
    {
        std::istringstream head(line);
        head >> model.epoch >> model.name >> model.date;
        if (!head && model.name.empty()) return false;
    }
    struct Row {
        int n, m;
        double g, h;
    };
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        if (line.rfind("9999", 0) == 0) break;
        std::istringstream ls(line);
        Row r{};
        double dg = 0, dh = 0;
        if (!(ls >> r.n >> r.m >> r.g >> r.h >> dg >> dh)) continue;
        if (r.n < 1 || r.m < 0 || r.m > r.n) return false;
        rows.push_back(r);
        if (r.n > model.nMax) model.nMax = r.n;
    }
    if (model.nMax == 0) return false;
    model.g.assign(model.nMax + 1, std::vector<double>(model.nMax + 1, 0.0));
    model.h = model.g;
    for (const Row& r : rows) {
        model.g[r.n][r.m] = r.g;
        model.h[r.n][r.m] = r.h;
    }
    return true;
}

// Declination in degrees (east positive) at a geodetic position, altitude 0.
double Declination(const Model& model, double latDeg, double lonDeg) {
    const double phi = latDeg * kDeg;
    const double lambda = lonDeg * kDeg;

    // Geodetic to geocentric spherical coordinates.
    const double sinPhi = std::sin(phi);
    const double rc = kA / std::sqrt(1.0 - kE2 * sinPhi * sinPhi);
    const double p = rc * std::cos(phi);
    const double z = rc * (1.0 - kE2) * sinPhi;
    const double r = std::hypot(p, z);
    const double phiC = std::asin(z / r);
    const double theta = kPi / 2.0 - phiC;  // geocentric colatitude
    const double ct = std::cos(theta);
    const double st = std::sin(theta);

    // Schmidt semi-normalised associated Legendre functions P[n][m](cos theta) and their
    // derivatives by theta, built from the Gauss-normalised recursion and the Schmidt factors.
    const int N = model.nMax;
    std::vector<std::vector<double>> P(N + 1, std::vector<double>(N + 1, 0.0));
    std::vector<std::vector<double>> dP = P;
    P[0][0] = 1.0;
    for (int n = 1; n <= N; ++n) {
        for (int m = 0; m <= n; ++m) {
            if (m == n) {
                P[n][m] = st * P[n - 1][n - 1];
                dP[n][m] = st * dP[n - 1][n - 1] + ct * P[n - 1][n - 1];
            } else {
                const double k =
                    n >= 2 ? static_cast<double>((n - 1) * (n - 1) - m * m) / ((2.0 * n - 1.0) * (2.0 * n - 3.0)) : 0.0;
                const double p2 = n >= 2 ? P[n - 2][m] : 0.0;
                const double dp2 = n >= 2 ? dP[n - 2][m] : 0.0;
                P[n][m] = ct * P[n - 1][m] - k * p2;
                dP[n][m] = ct * dP[n - 1][m] - st * P[n - 1][m] - k * dp2;
            }
        }
    }
    std::vector<std::vector<double>> S(N + 1, std::vector<double>(N + 1, 0.0));
    S[0][0] = 1.0;
    for (int n = 1; n <= N; ++n) {
        S[n][0] = S[n - 1][0] * (2.0 * n - 1.0) / n;
        for (int m = 1; m <= n; ++m) {
            const double twoIfFirst = m == 1 ? 2.0 : 1.0;
            S[n][m] = S[n][m - 1] * std::sqrt((n - m + 1.0) * twoIfFirst / (n + m));
        }
    }

    // Field components in the geocentric frame: north (X'), east (Y'), down (Z').
    double x = 0, y = 0, zd = 0;
    for (int n = 1; n <= N; ++n) {
        const double ar = std::pow(kRefRadius / r, n + 2);
        for (int m = 0; m <= n; ++m) {
            const double cm = std::cos(m * lambda);
            const double sm = std::sin(m * lambda);
            const double pnm = S[n][m] * P[n][m];
            const double dpnm = S[n][m] * dP[n][m];
            const double gh = model.g[n][m] * cm + model.h[n][m] * sm;
            x += ar * gh * dpnm;
            y += ar * m * (model.g[n][m] * sm - model.h[n][m] * cm) * pnm;
            zd -= ar * (n + 1) * gh * pnm;
        }
    }
    y /= st;  // never at a pole: the grid stops at 88 degrees

    // Rotate north from the geocentric to the geodetic frame; east is unchanged.
    const double psi = phiC - phi;
    const double xGeodetic = x * std::cos(psi) - zd * std::sin(psi);
    return std::atan2(y, xGeodetic) / kDeg;
}

std::vector<int> RowLatitudes() {
    std::vector<int> rows{88, 85};
    for (int lat = 80; lat >= 0; lat -= 5) rows.push_back(lat);   // north
    for (int lat = 0; lat <= 85; lat += 5) rows.push_back(-lat);  // south
    rows.push_back(-88);
    return rows;
}

std::vector<int> ColumnLongitudes() {
    std::vector<int> cols{-179};
    for (int lon = 175; lon >= 0; lon -= 5) cols.push_back(-lon);  // west
    for (int lon = 0; lon <= 175; lon += 5) cols.push_back(lon);   // east
    cols.push_back(179);
    return cols;
}

// Hemisphere digit and three-digit degrees; the 0 row and column exist in both hemispheres.
std::string Key(bool positiveSide, int deg) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%03d", positiveSide ? '1' : '0', deg < 0 ? -deg : deg);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fw_maggrid WMM.COF heading_table.cpp\n";
        return 2;
    }
    Model model;
    if (!ReadCof(argv[1], model)) {
        std::cerr << "cannot read the coefficient file " << argv[1] << "\n";
        return 1;
    }
    const std::vector<int> rows = RowLatitudes();
    const std::vector<int> cols = ColumnLongitudes();
    if (rows.size() != 38 || cols.size() != 74) return 1;

    std::ostringstream out;
    char epoch[16];
    std::snprintf(epoch, sizeof epoch, "%.1f", model.epoch);
    out << "// Magnetic variation grid: declination from the World Magnetic Model " << model.name << " at its epoch "
        << epoch << ",\n"
        << "// altitude 0, east positive, degrees. Generated by tools/maggrid from the model's coefficient\n"
        << "// file; do not edit by hand.\n"
        << "#include \"simdata/heading_table.h\"\n\n"
        << "namespace fw::simdata {\n\n"
        << "const char* const kHdgGridModel = \"" << model.name << " epoch " << epoch << "\";\n\n"
        << "// clang-format off\n"
        << "const HdgGridPoint kHdgGrid[kHdgGridPoints] = {\n";
    for (std::size_t ri = 0; ri < rows.size(); ++ri) {
        const bool north = ri < rows.size() / 2;
        const std::string latKey = Key(north, rows[ri]);
        for (std::size_t ci = 0; ci < cols.size(); ++ci) {
            const bool east = ci >= cols.size() / 2;
            const std::string longKey = Key(east, cols[ci]);
            double d = Declination(model, rows[ri], cols[ci]);
            if (std::fabs(d) < 0.0000005) d = 0.0;  // no "-0.000000"
            char cell[80];
            std::snprintf(cell, sizeof cell, "{\"%s\", \"%s\", %.6f},", latKey.c_str(), longKey.c_str(), d);
            out << (ci % 3 == 0 ? "    " : " ") << cell;
            if (ci % 3 == 2 || ci + 1 == cols.size()) out << "\n";
        }
    }
    out << "};\n// clang-format on\n\n}  // namespace fw::simdata\n";

    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    if (!file) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
