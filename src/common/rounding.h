#pragma once
// The rounding behind Format and RoundDecimals: a value's decimal digits rounded to a number of places
// on its 15-significant-digit decimal text (the precision the original runtime formats with), so that
// 0.125 rounds as the decimal it was written as rather than as its binary neighbour. The text is
// made only where arithmetic on the double cannot settle the answer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace fw::text {

inline constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The decimal digits of |v| with 'decimals' places (integer digits, at least one, then the fraction
// digits), rounded on the value's 15-significant-digit text: exact halves to even (halfEven) or away
// from zero. "0" and "05" for 0.05 at one place; "13" for 12.5 at none.
std::string RoundedDigits(double v, int decimals, bool halfEven);

// The same, always through the text: the general way, which RoundedDigits shortens.
std::string RoundedDigitsByText(double v, int decimals, bool halfEven);

// a (finite, not negative) rounded to 'decimals' places and scaled to a whole number (12.46 at one
// place: 125), when arithmetic on the double settles it: a * 10^decimals lies clearly away from every
// half, by more than the 15-digit text and the multiplication can move it. Such a value rounds the
// same by either rule for halves. Empty otherwise (a half, a value next to one, more than 15 places,
// a value too large): then only the text gives the answer.
std::optional<std::uint64_t> RoundedScaled(double a, int decimals);

}  // namespace fw::text
