/*
 * Converts between calendar dates and whole seconds counted from 30 December 1899, and formats
 * those seconds. Day counts go through the 1970-based civil algorithms below, then are re-based by
 * kEpochDays; splitting seconds into days uses FloorDiv, so times before the zero date still give
 * hours, minutes and seconds in their normal ranges.
 */
#include "common/datetime.h"

#include <cstdio>

namespace fw {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March so that the leap day falls last: January 2000 is treated as
    // month 11 of year 1999.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Days of 1899-12-30 from 1970-01-01, a negative count; subtracting it makes the zero date day 0.
const std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30);

// Rounds toward minus infinity: FloorDiv(-1, 86400) is -1, where plain division gives 0, so one
// second before the zero date is 29 December 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays;
    // Fields are not range-checked; minute 90 simply adds 5400 seconds.
    return DateTime{days * 86400 + hour * 3600 + minute * 60 + second};
}

void DateTime::toCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
    const std::int64_t days = FloorDiv(secs, 86400);
    const std::int64_t rest = secs - days * 86400;
    CivilFromDays(days + kEpochDays, year, month, day);
    hour = static_cast<int>(rest / 3600);
    minute = static_cast<int>(rest / 60 % 60);
    second = static_cast<int>(rest % 60);
}

int DateTime::hour() const { return static_cast<int>((secs - FloorDiv(secs, 86400) * 86400) / 3600); }
int DateTime::minute() const { return static_cast<int>((secs - FloorDiv(secs, 86400) * 86400) / 60 % 60); }
int DateTime::second() const { return static_cast<int>((secs - FloorDiv(secs, 86400) * 86400) % 60); }

std::int64_t DiffSeconds(DateTime a, DateTime b) { return b.secs - a.secs; }

// Counts minute boundaries: from 10:00:59 to 10:01:00 is 1, from 10:00:00 to 10:00:59 is 0.
std::int64_t DiffMinutes(DateTime a, DateTime b) { return FloorDiv(b.secs, 60) - FloorDiv(a.secs, 60); }

std::string FormatHhMm(DateTime t) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour(), t.minute());
    return buf;
}

std::string FormatIso(DateTime t) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    t.toCivil(y, mo, d, h, mi, s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return buf;
}

}  // namespace fw
