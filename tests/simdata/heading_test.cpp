#include "simdata/heading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "common/text.h"
#include "simdata/heading_table.h"
#include "test_platform.h"

using fw::simdata::LoadMagneticVariationGrid;
using fw::simdata::MagneticHeading;

namespace {

// Signed degrees of a grid key: "1045" is 45 north (or east), "0120" 120 south (or west).
double KeyDegrees(const std::string& key) {
    const double d = fw::text::Val(key.substr(1));
    return key[0] == '1' ? d : -d;
}

struct HeadingTest : ::testing::Test {
    fw::test::TestApp t;
    fw::App& app = t.app;

    HeadingTest() { LoadMagneticVariationGrid(app); }

    // Replaces every grid value by 1 + f(lat, lon), so that the working values are f itself.
    void SetWorkingField(const std::function<double(double, double)>& f) {
        for (auto& p : app.hdgTable) p.variationDeg = 1 + f(KeyDegrees(p.latitudeKey), KeyDegrees(p.longitudeKey));
    }

    // The variation that MagneticHeading applied, read back from a true heading of 180.
    double AppliedVariation(const std::string& lat, const std::string& lon) {
        return 180 - MagneticHeading(app, lat, lon, 180);
    }

    const fw::HdgPoint& Point(const std::string& latKey, const std::string& longKey) {
        for (const auto& p : app.hdgTable)
            if (p.latitudeKey == latKey && p.longitudeKey == longKey) return p;
        throw std::runtime_error("no grid point " + latKey + "/" + longKey);
    }
};

TEST_F(HeadingTest, TableHasEveryPointOnceInTableOrder) {
    ASSERT_EQ(app.hdgTable.size(), 2812u);
    const struct {
        std::size_t index;
        const char* lat;
        const char* lon;
    } marks[] = {
        {0, "1088", "0179"},    {1, "1088", "0175"},    {36, "1088", "0000"},   {37, "1088", "1000"},
        {73, "1088", "1179"},   {74, "1085", "0179"},   {739, "1045", "1179"},  {740, "1040", "0179"},
        {1405, "1000", "1179"}, {1406, "0000", "0179"}, {2071, "0040", "1179"}, {2072, "0045", "0179"},
        {2737, "0085", "1179"}, {2738, "0088", "0179"}, {2811, "0088", "1179"},
    };
    for (const auto& m : marks) {
        EXPECT_EQ(app.hdgTable[m.index].latitudeKey, m.lat) << m.index;
        EXPECT_EQ(app.hdgTable[m.index].longitudeKey, m.lon) << m.index;
    }
    std::set<std::string> keys;
    for (const auto& p : app.hdgTable) keys.insert(p.latitudeKey + p.longitudeKey);
    EXPECT_EQ(keys.size(), 2812u);
    EXPECT_NE(std::string(fw::simdata::kHdgGridModel).find("WMM"), std::string::npos);
}

TEST_F(HeadingTest, GridValuesFollowTheWorldModel) {
    // Declinations of the same model (WMM-2025 at 2025.0) from an independent implementation.
    const struct {
        const char* lat;
        const char* lon;
        double declination;
    } model[] = {
        {"1050", "0120", 15.147}, {"1045", "0120", 14.055}, {"1040", "0075", -11.941},  {"1000", "0000", -4.016},
        {"0000", "0000", -4.016}, {"0030", "1150", 10.954}, {"1088", "0179", -143.690}, {"0088", "1179", 146.910},
    };
    for (const auto& m : model) EXPECT_NEAR(Point(m.lat, m.lon).variationDeg, m.declination, 0.002) << m.lat << m.lon;

    // The older table these keys come from, away from the poles: same sign and scale; the
    // difference is the field's drift since then (Seattle's declination fell by about 5 degrees).
    const struct {
        const char* lat;
        const char* lon;
        double older;
    } older[] = {
        {"1050", "0120", 21.802701}, {"1045", "0120", 19.402152}, {"1040", "0075", -10.700847},
        {"1000", "0000", -7.800412}, {"0000", "0000", -7.800412}, {"0030", "1150", 11.898375},
    };
    for (const auto& o : older) {
        const double v = Point(o.lat, o.lon).variationDeg;
        EXPECT_GT(v * o.older, 0) << o.lat << o.lon;
        EXPECT_NEAR(v, o.older, 7.0) << o.lat << o.lon;
    }
}

TEST_F(HeadingTest, MagneticHeadingAroundTheWorld) {
    // Reference declinations of the model at the exact positions (independent implementation);
    // the applied variation is the working value, one degree less, and is read back to within the
    // whole-degree rounding plus the grid's interpolation error.
    const struct {
        const char* name;
        const char* lat;
        const char* lon;
        double declination;
    } places[] = {
        {"Seattle", "N047.25.53.29", "W122.18.32.00", 15.042},
        {"Anchorage", "N061.10.00.00", "W150.00.00.00", 14.446},
        {"London", "N051.28.00.00", "W000.27.00.00", 0.803},
        {"Tokyo", "N035.41.00.00", "E139.46.00.00", -7.857},
        {"Sydney", "S033.52.00.00", "E151.12.00.00", 12.784},
        {"Auckland", "S037.00.00.00", "E174.47.00.00", 20.323},
        {"Fiji, across the date line", "S017.45.00.00", "E179.30.00.00", 12.822},
        {"Cape Town", "S033.55.00.00", "E018.25.00.00", -26.379},
        {"Buenos Aires", "S034.36.00.00", "W058.22.00.00", -10.042},
    };
    for (const auto& p : places) EXPECT_NEAR(AppliedVariation(p.lat, p.lon), p.declination - 1, 1.0) << p.name;

    // The worked example: true 100 near Seattle. The older table gave a variation of about 19.5
    // and 80; today's field gives about 15, so the working value is about 14 and the heading 86.
    const double hdg = MagneticHeading(app, "N047.25.53.29", "W122.18.32.00", 100);
    EXPECT_GE(hdg, 85);
    EXPECT_LE(hdg, 87);
}

TEST_F(HeadingTest, InterpolatesBilinearlyInEveryQuarter) {
    // A bilinear field is reproduced exactly by bilinear interpolation; the true heading is
    // chosen so that the right variation gives exactly 100.
    const auto f = [](double lat, double lon) { return 3 + 0.2 * lat + 0.1 * lon + 0.004 * lat * lon; };
    SetWorkingField(f);
    const struct {
        const char* lat;
        const char* lon;
        double latDeg, lonDeg;
    } cases[] = {
        {"N047.30", "W122.15", 47.5, -122.25}, {"N047.15", "E122.45", 47.25, 122.75},
        {"S033.45", "E151.30", -33.75, 151.5}, {"S033.15", "W058.30", -33.25, -58.5},
        {"N002.30", "W002.30", 2.5, -2.5},     {"S002.30", "E002.30", -2.5, 2.5},  // cells on the 0 lines
        {"N000.00", "W000.00", 0, 0},          {"S000.00", "E000.00", 0, 0},
        {"N086.30", "E010.30", 86.5, 10.5},    {"S086.30", "W177.00", -86.5, -177},  // edge rows and columns
        {"N089.00", "E020.00", 88, 20},        {"S090.00", "W020.00", -88, -20},     // beyond 88: the pole row
        {"N045.00", "W120.00", 45, -120},                                            // on a grid point
    };
    for (const auto& c : cases)
        EXPECT_EQ(MagneticHeading(app, c.lat, c.lon, 100 + f(c.latDeg, c.lonDeg)), 100) << c.lat << " " << c.lon;

    // Between the 179 columns the cell spans the date line (179 east to 179 west, 2 degrees).
    const double across = 0.75 * f(-17.75, 179) + 0.25 * f(-17.75, -179);
    EXPECT_EQ(MagneticHeading(app, "S017.45", "E179.30", 100 + across), 100);
    const double acrossWest = 0.25 * f(10, 179) + 0.75 * f(10, -179);
    EXPECT_EQ(MagneticHeading(app, "N010.00", "W179.30", 100 + acrossWest), 100);
}

TEST_F(HeadingTest, CornersOnBothSidesOf180AreInterpolatedTheShortWay) {
    // Near a magnetic pole the declination jumps from +178 to -178 between rows.
    SetWorkingField([](double lat, double) { return lat >= 45 ? 178.0 : -178.0; });
    // Halfway between 45 and 40 the variation is 180, not the 0 of a plain average.
    EXPECT_EQ(MagneticHeading(app, "N042.30", "W100.00", 100), 280);
}

TEST_F(HeadingTest, HeadingArithmetic) {
    const struct {
        const char* name;
        double working;  // the variation applied
        double trueHdg;
        double magnetic;
    } cases[] = {
        {"westerly variation wraps below 360", -15, 350, 5},
        {"easterly variation", 15, 100, 85},
        {"exactly 360 stays", 10, 10, 360},
        {"rounds to 0 becomes 360", 10, 10.4, 360},
        {"just below 360", 10, 9.6, 360},
        {"halves away from zero", -0.5, 100, 101},
        {"halves away from zero, lower side", 0.5, 100, 100},
        {"variation exactly 0: 360 whatever the heading", 0, 123, 360},
        // Any number the flight file holds answers at once.
        {"more than a turn", 10, 725, 355},
        {"a trillion degrees", 10, 1e12 + 0.25, 270},
        {"1e17 degrees", 10, 1e17, 256},
        {"1e300 degrees: whole turns", 10, 1e300, 360},
        {"infinite", 10, std::numeric_limits<double>::infinity(), 360},
        {"not a number", 10, std::numeric_limits<double>::quiet_NaN(), 360},
    };
    for (const auto& c : cases) {
        SetWorkingField([&](double, double) { return c.working; });
        EXPECT_EQ(MagneticHeading(app, "N047.25.53.29", "W122.18.32.00", c.trueHdg), c.magnetic) << c.name;
    }
}

TEST_F(HeadingTest, EmptyTextsEmptyGridAndYields) {
    const int before = t.p.time.yields;
    EXPECT_EQ(MagneticHeading(app, "", "W122.18", 100), 0);
    EXPECT_EQ(MagneticHeading(app, "N047.25", "", 100), 0);
    EXPECT_EQ(t.p.time.yields, before);
    MagneticHeading(app, "N047.25", "W122.18", 100);
    EXPECT_EQ(t.p.time.yields, before + 1);

    app.hdgTable.clear();
    EXPECT_EQ(MagneticHeading(app, "N047.25", "W122.18", 100), 360);
}

TEST_F(HeadingTest, GridInAnotherOrderIsStillReadByKeys) {
    SetWorkingField([](double lat, double lon) { return 0.1 * lat - 0.05 * lon; });
    std::reverse(app.hdgTable.begin(), app.hdgTable.end());
    // 0.1 * 47.5 - 0.05 * -122.5 = 10.875
    EXPECT_EQ(MagneticHeading(app, "N047.30", "W122.30", 100 + 10.875), 100);
}

}  // namespace
