#include "simdata/extraction.h"

#include <string_view>

#include "common/text.h"

namespace fw::simdata {

namespace {

using text::InStr;
using text::Mid;

constexpr std::string_view kWaypointType = "GET-WAYPOINT-TYPE";
constexpr std::string_view kMovieLink = "<A HRef=\"/shop?";
constexpr std::string_view kVideoCall = "<a href='javascript: rs(\"videoWin";
constexpr std::string_view kVideoSeparator = "\",\"";
constexpr std::string_view kWeatherSelect = "</SELECT";
constexpr char kDegreeSign = '\xB0';  // one byte in Windows-1252
// A section marker that holds one of these names reads a page instead of the flight file.
constexpr std::string_view kTopMovies = "TopMovies";
constexpr std::string_view kMovieTrailer = "MovieTrailer";
constexpr std::string_view kWeather = "WEATHER";

// Whether the marker may hold one of the page names: it has a capital M or W, which every one of
// them has and a flight file's section names ("[SimVars.0]") mostly lack, so most markers are told
// apart in one short pass.
bool MayNameAPageMode(std::string_view marker) {
    static_assert(kTopMovies.find('M') != std::string_view::npos && kMovieTrailer.find('M') != std::string_view::npos &&
                  kWeather.find('W') != std::string_view::npos);
    for (const char c : marker)
        if (c == 'M' || c == 'W') return true;
    return false;
}

enum class Flavour { Main, Aircraft };

std::string Clean(std::string s, Flavour f) {
    if (s.compare(0, 4, "True") == 0) s = "TRUE";
    // CRs go first, so that a "<BR>" they split is replaced as one; the other deletions and the
    // degree sign come after the "<BR>" step and do not affect each other, so one pass does them.
    // Without a "<" there is no "<BR>" to make, and the CRs go in that pass too.
    const bool main = f == Flavour::Main;
    if (main && s.find('<') != std::string::npos) {
        std::erase(s, '\r');
        if (s.find("<BR>") != std::string::npos) s = text::Replace(s, "<BR>", " ");
    }
    std::size_t out = 0;
    for (const char c : s) {
        if (c == '\r' || c == '\n' || c == '\t' || c == '"' || (main && (c == '>' || c == '<'))) continue;
        s[out++] = c == kDegreeSign ? '.' : c;
    }
    s.resize(out);
    return s;
}

// The 1-based position of the anchor's first occurrence: remembered by a working text, searched
// in a plain one.
long FindAnchor(const std::string& t, std::string_view anchor) {
    return InStr(t, anchor, 1);
}
long FindAnchor(const WorkingText& t, std::string_view anchor) {
    const std::size_t at = t.firstOf(anchor);
    return at == std::string::npos ? 0 : static_cast<long>(at) + 1;
}

// Anchor, start marker, end marker.
template <class Text>
std::string MarkerMode(const Text& text, std::string_view s1, std::string_view s2, std::string_view end,
                       Extraction& pos) {
    const std::string_view t = text;
    const auto len1 = static_cast<long>(s1.size());
    const auto len2 = static_cast<long>(s2.size());
    pos.pos1 = FindAnchor(text, s1);
    // The start marker may coincide with the anchor, the end marker with the start marker: both
    // searches begin at the previous hit itself.
    if (!s2.empty()) pos.pos2 = InStr(t, s2, pos.pos1);
    if (!end.empty()) pos.pos3 = InStr(t, end, pos.pos2);
    if (pos.pos1 < 1) return {};
    if (pos.pos2 > pos.pos1 && pos.pos3 == 0) return Mid(t, pos.pos1 + len1, pos.pos2 - pos.pos1 - len1);
    if (pos.pos3 > pos.pos2) return Mid(t, pos.pos2 + len2, pos.pos3 - pos.pos2 - len2);
    return {};
}

// The field between the fourth and fifth commas after the identifier's first occurrence.
std::string WaypointTypeMode(std::string_view t, std::string_view ident, Extraction& pos) {
    const long p = InStr(t, ident, 1);
    pos.pos1 = InStr(t, ",", p + 1);
    pos.pos1 = InStr(t, ",", pos.pos1 + 1);
    pos.pos1 = InStr(t, ",", pos.pos1 + 1);
    pos.pos2 = InStr(t, ",", pos.pos1 + 1);
    pos.pos3 = InStr(t, ",", pos.pos2 + 1);
    return Mid(t, pos.pos2 + 1, pos.pos3 - pos.pos2 - 1);
}

std::string MovieListMode(std::string_view t, std::string_view after, Extraction& pos) {
    // The caller passes text of the previous entry to step past it.
    const long begin = after.empty() ? 1 : InStr(t, after, 1) + 10;
    pos.pos1 = InStr(t, kMovieLink, begin);
    pos.pos2 = InStr(t, "id=", pos.pos1 + 1);
    pos.pos3 = InStr(t, "</A>", pos.pos2 + 1);
    return Mid(t, pos.pos2 + 3, pos.pos3 - pos.pos2 - 3);
}

std::string TrailerMode(std::string_view t, Extraction& pos) {
    pos.pos1 = InStr(t, kVideoCall, 1);
    pos.pos2 = InStr(t, kVideoSeparator, pos.pos1 + 1);
    pos.pos3 = InStr(t, "&.spid=", pos.pos2 + 1);
    return Mid(t, pos.pos2 + 3, pos.pos3 - pos.pos2 - 3);
}

std::string WeatherMode(std::string_view t, std::string_view s2, std::string_view s3, Extraction& pos) {
    if (s2.empty()) return {};
    if (text::Contains(s2, kWeatherSelect)) {
        pos.pos2 = InStr(t, s2, 1);
        pos.pos3 = InStr(t, s3, pos.pos2 + 1);
        // The value starts 25 characters into the select marker and ends 6 before the terminator.
        if (pos.pos3 > pos.pos2 && pos.pos2 != 0) return Mid(t, pos.pos2 + 25, pos.pos3 - pos.pos2 - 31);
        return {};
    }
    // A labelled field: the content of the next font element after the label.
    pos.pos1 = InStr(t, std::string(s2) + " </FONT>", 1);
    if (pos.pos1 == 0) return {};
    pos.pos1 = InStr(t, "Helvetica", pos.pos1 + 10);
    pos.pos2 = InStr(t, "\">", pos.pos1 + 1);
    pos.pos3 = InStr(t, "</FONT>", pos.pos2 + 1);
    return Mid(t, pos.pos2 + 1, pos.pos3 - pos.pos2 - 1);
}

// Runs one extraction into a result of its own (a handler running during the entry yield cannot mix
// its places into this call's); a search from before the first character or a slice of negative length
// (markers missing or overlapping) ends the call with "" and no cleaning.
template <class F>
Extraction Run(Flavour flavour, F&& mode) {
    Extraction found;
    try {
        found.value = Clean(text::Trim(mode(found)), flavour);
    } catch (const ConversionError&) {
        found.value.clear();
    }
    return found;
}

}  // namespace

Extraction Extract(App& app, std::string_view sectionMarker, std::string_view startMarker, std::string_view endMarker) {
    app.yield();
    if (sectionMarker.empty()) return {};
    return Run(Flavour::Main, [&](Extraction& pos) -> std::string {
        if (sectionMarker == kWaypointType) return WaypointTypeMode(app.wt.txtResults, startMarker, pos);
        if (MayNameAPageMode(sectionMarker)) {
            if (text::Contains(sectionMarker, kTopMovies))
                return MovieListMode(app.wt.txtTop10Movies, startMarker, pos);
            if (text::Contains(sectionMarker, kMovieTrailer)) return TrailerMode(app.wt.txtTop10Movies, pos);
            if (text::Contains(sectionMarker, kWeather))
                return WeatherMode(app.wt.txtWeatherInfo, startMarker, endMarker, pos);
        }
        return MarkerMode(app.wt.txtResults, sectionMarker, startMarker, endMarker, pos);
    });
}

Extraction ExtractFromAircraftCfg(App& app, std::string_view sectionMarker, std::string_view startMarker,
                                  std::string_view endMarker) {
    if (sectionMarker.empty()) return {};
    const std::string_view end = endMarker == "VBCRLF" ? text::CRLF : endMarker;
    return Run(Flavour::Aircraft, [&](Extraction& pos) {
        return MarkerMode(app.wt.txtAircraftCFG, sectionMarker, startMarker, end, pos);
    });
}

}  // namespace fw::simdata
