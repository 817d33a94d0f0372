/*
 * Checks that 1899-12-30 is the zero date, that civil fields round-trip through DateTime and its
 * two text formats, and that DiffSeconds is signed while DiffMinutes counts minute boundaries
 * crossed.
 */
#include <gtest/gtest.h>

#include "common/datetime.h"

using fw::DateTime;

TEST(DateTime, ZeroDateIsTheEpochAndCivilRoundTrips) {
    EXPECT_TRUE(DateTime::FromCivil(1899, 12, 30).isZero());
    const DateTime t = DateTime::FromCivil(2026, 12, 12, 13, 45, 7);
    int y, mo, d, h, mi, s;
    t.toCivil(y, mo, d, h, mi, s);
    EXPECT_EQ(y, 2026);
    EXPECT_EQ(mo, 12);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(mi, 45);
    EXPECT_EQ(s, 7);
    EXPECT_EQ(fw::FormatHhMm(t), "13:45");
    EXPECT_EQ(fw::FormatIso(t), "2026-12-12 13:45:07");
}

TEST(DateTime, DifferencesInSecondsAndMinuteBoundaries) {
    const DateTime a = DateTime::FromCivil(2026, 12, 31, 23, 59, 50);
    const DateTime b = DateTime::FromCivil(2027, 1, 1, 0, 0, 10);
    EXPECT_EQ(fw::DiffSeconds(a, b), 20);
    EXPECT_EQ(fw::DiffSeconds(b, a), -20);
    EXPECT_EQ(fw::DiffMinutes(a, b), 1);  // one minute boundary crossed in 20 seconds
    // b is 00:00:10, so 49 seconds later is 00:00:59: no boundary is crossed, and the result is 0.
    EXPECT_EQ(fw::DiffMinutes(b, b.plusSeconds(49)), 0);
    // One hour from 23:59:50 crosses sixty boundaries.
    EXPECT_EQ(fw::DiffMinutes(a, a.plusSeconds(3600)), 60);
}
