#pragma once
// The system's text and number rules, held once. Texts are Windows-1252 bytes in std::string.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// A conversion that the original runtime would refuse (an integer out of range, for instance).
// Callers that run "errors ignored step by step" catch it and go on with the next step.
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace text {

inline constexpr std::string_view CRLF = "\r\n";
// The same as a string, for joining message lines with +.
inline const std::string kCRLF(CRLF);

// Leading-number reading: leading blanks skipped, an optional sign, digits, one decimal point,
// more digits. The longest such prefix is the number; 0 when there is none.
double Val(std::string_view s);

// Rounding to the nearest integer, exact halves to the even neighbour.
double RoundHalfEven(double v);
// Rounding to the nearest integer, exact halves away from zero.
double RoundHalfAway(double v);
// Rounding to the given number of decimals, halves to even (on the decimal text of the value).
double RoundDecimals(double v, int decimals);
// Converting to a 16- or 32-bit integer: rounds halves to even, throws ConversionError out of range.
std::int16_t CInt(double v);
std::int32_t CLng(double v);
// Conversions of text: the leading number of the text, then as above.
inline std::int16_t CInt(std::string_view s) {
    return CInt(Val(s));
}
inline std::int32_t CLng(std::string_view s) {
    return CLng(Val(s));
}

// Number formatting by pattern: "000", "00", "###0", "####0", "##0.0", "#0.0", "#0.00", "000.00",
// "000.0000", "00000", "####0.0", "###0.0", ".00" ... A "0" is a digit always shown, a "#" a digit
// shown only when significant; the decimal separator is always the full stop. Halves round away
// from zero, as the formatting of the original runtime does.
std::string Format(double v, std::string_view pattern);
// Shortest decimal text of a single-precision value (7 significant digits): 12.4, 0, -3.5, 1E+08.
std::string SingleText(float v);
// Decimal text of a whole number.
std::string Str(long long v);
// "True" / "False" as the original runtime writes a flag.
inline std::string BoolText(bool b) {
    return b ? "True" : "False";
}

// Trimming of spaces only (tabs, CR and LF stay).
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// 1-based find: the position of needle in text at or after start (>= 1), or 0. An empty needle
// is found at start (when start lies within the text + 1). Throws ConversionError for start < 1.
long InStr(std::string_view text, std::string_view needle, long start = 1);
// 1-based slice: at most length characters from start; empty beyond the end. Throws
// ConversionError for start < 1 or length < 0.
std::string Mid(std::string_view text, long start, long length);
// From start to the end.
std::string Mid(std::string_view text, long start);
std::string Left(std::string_view text, long length);
std::string Right(std::string_view text, long length);
std::string Replace(std::string_view text, std::string_view what, std::string_view with);
bool Contains(std::string_view text, std::string_view needle);
// The 0-based offset of needle in text at or after from, or npos: text.find(needle, from), with
// candidates sifted sixty-four places at a time.
std::size_t Find(std::string_view text, std::string_view needle, std::size_t from = 0);
// Whether some CR is followed by another byte than LF (a CR as the last byte does not count): one
// pass over the bytes, sixty-four at a time.
bool AnyCrWithoutLf(std::string_view bytes);
// Appends the offset of every c in text to places, in order: one pass, sixty-four bytes at a time.
void AppendPlacesOf(std::string_view text, char c, std::vector<std::size_t>& places);
bool StartsWith(std::string_view text, std::string_view prefix);

// Letter case of Windows-1252 text.
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// Windows-1252 <-> UTF-8, used only at the boundaries (widgets, files named on the command line).
std::string ToUtf8(std::string_view cp1252);
std::string FromUtf8(std::string_view utf8);

}  // namespace text
}  // namespace fw
