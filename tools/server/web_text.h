#pragma once
// Small text helpers of the stand-in server: request targets, query values, HTML and JSON escaping.
#include <map>
#include <string>
#include <string_view>

namespace fw::standin {

// Query keys compared without regard to case, as the airline's ASP pages do.
struct KeyLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using Query = std::map<std::string, std::string, KeyLess>;

// Decodes %XX escapes (and "+" as a space, as form queries do). A "%" without two hex digits
// stays as it is, so raw values from older clients survive.
std::string PercentDecode(std::string_view s);

// Text that came from the client as UTF-8 stays; anything else is taken as Windows-1252 (the
// client's own code page) and converted, so the database and the pages hold UTF-8 only.
std::string AsUtf8(std::string_view bytes);

// The path part of a request target, decoded.
std::string TargetPath(std::string_view target);
// The raw query part (after the first "?"), or empty.
std::string TargetQuery(std::string_view target);
// Splits a raw query at "&" and at the first "=" of each pair, decodes both sides. Values may
// hold raw spaces; a key given twice keeps its first value.
Query ParseQuery(std::string_view rawQuery);

// A request target that any HTTP parser accepts: raw spaces, controls, bytes above 127, quotes,
// stray "%" and every "?" after the first are percent-encoded; everything else is left alone.
std::string CanonicalTarget(std::string_view rawTarget);

std::string HtmlEscape(std::string_view s);
std::string JsonEscape(std::string_view s);

std::string LowerAscii(std::string_view s);
std::string UpperAscii(std::string_view s);

}  // namespace fw::standin
