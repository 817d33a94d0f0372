#pragma once
// Local date-times as whole seconds counted from the original runtime's zero date,
// 30 December 1899 00:00, so that the "zero date" that marks "none" is simply 0.
#include <cstdint>
#include <string>

namespace fw {

struct DateTime {
    std::int64_t secs = 0;  // local time, seconds since 1899-12-30 00:00

    [[nodiscard]] bool isZero() const { return secs == 0; }
    friend bool operator==(DateTime, DateTime) = default;
    friend auto operator<=>(DateTime, DateTime) = default;

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void toCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    [[nodiscard]] int hour() const;
    [[nodiscard]] int minute() const;
    [[nodiscard]] int second() const;
    [[nodiscard]] DateTime plusSeconds(std::int64_t s) const { return DateTime{secs + s}; }
};

// Whole seconds from a to b (b - a).
std::int64_t DiffSeconds(DateTime a, DateTime b);
// Whole minutes from a to b, counted as minute boundaries crossed (the original runtime's rule).
std::int64_t DiffMinutes(DateTime a, DateTime b);
// "hh:mm" of a local time.
std::string FormatHhMm(DateTime t);
// "yyyy-mm-dd hh:mm:ss", for logs and tools.
std::string FormatIso(DateTime t);

}  // namespace fw
