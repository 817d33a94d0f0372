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

// Positions found by one call. They are kept locally and published when the call ends, so that a
// handler running during the entry yield cannot mix its own positions into this call's.
struct Positions {
    long p1 = 0, p2 = 0, p3 = 0;
};

enum class Flavour { Main, Aircraft };

std::string Clean(std::string s, Flavour f) {
    if (s.compare(0, 4, "True") == 0) s = "TRUE";
    // CRs go first, so that a "<BR>" they split is replaced as one; the other deletions and the
    // degree sign come after the "<BR>" step and do not affect each other, so one pass does them.
    std::erase(s, '\r');
    if (f == Flavour::Main && s.find("<BR>") != std::string::npos) s = text::Replace(s, "<BR>", " ");
    const bool main = f == Flavour::Main;
    std::size_t out = 0;
    for (const char c : s) {
        if (c == '\n' || c == '\t' || c == '"' || (main && (c == '>' || c == '<'))) continue;
        s[out++] = c == kDegreeSign ? '.' : c;
    }
    s.resize(out);
    return s;
}

// The 1-based position of the anchor's first occurrence: remembered by a working text, searched
// in a plain one.
long FindAnchor(const std::string& t, const std::string& anchor) { return InStr(t, anchor, 1); }
long FindAnchor(const WorkingText& t, const std::string& anchor) {
    const std::size_t at = t.firstOf(anchor);
    return at == std::string::npos ? 0 : static_cast<long>(at) + 1;
}

// Anchor, start marker, end marker.
template <class Text>
std::string MarkerMode(const Text& text, const std::string& s1, const std::string& s2, std::string_view end,
                       Positions& pos) {
    const std::string_view t = text;
    const auto len1 = static_cast<long>(s1.size());
    const auto len2 = static_cast<long>(s2.size());
    pos.p1 = FindAnchor(text, s1);
    // The start marker may coincide with the anchor, the end marker with the start marker: both
    // searches begin at the previous hit itself.
    if (!s2.empty()) pos.p2 = InStr(t, s2, pos.p1);
    if (!end.empty()) pos.p3 = InStr(t, end, pos.p2);
    if (pos.p1 < 1) return {};
    if (pos.p2 > pos.p1 && pos.p3 == 0) return Mid(t, pos.p1 + len1, pos.p2 - pos.p1 - len1);
    if (pos.p3 > pos.p2) return Mid(t, pos.p2 + len2, pos.p3 - pos.p2 - len2);
    return {};
}

// The field between the fourth and fifth commas after the identifier's first occurrence.
std::string WaypointTypeMode(std::string_view t, const std::string& ident, Positions& pos) {
    const long p = InStr(t, ident, 1);
    pos.p1 = InStr(t, ",", p + 1);
    pos.p1 = InStr(t, ",", pos.p1 + 1);
    pos.p1 = InStr(t, ",", pos.p1 + 1);
    pos.p2 = InStr(t, ",", pos.p1 + 1);
    pos.p3 = InStr(t, ",", pos.p2 + 1);
    return Mid(t, pos.p2 + 1, pos.p3 - pos.p2 - 1);
}

std::string MovieListMode(std::string_view t, const std::string& after, Positions& pos) {
    // The caller passes text of the previous entry to step past it.
    const long begin = after.empty() ? 1 : InStr(t, after, 1) + 10;
    pos.p1 = InStr(t, kMovieLink, begin);
    pos.p2 = InStr(t, "id=", pos.p1 + 1);
    pos.p3 = InStr(t, "</A>", pos.p2 + 1);
    return Mid(t, pos.p2 + 3, pos.p3 - pos.p2 - 3);
}

std::string TrailerMode(std::string_view t, Positions& pos) {
    pos.p1 = InStr(t, kVideoCall, 1);
    pos.p2 = InStr(t, kVideoSeparator, pos.p1 + 1);
    pos.p3 = InStr(t, "&.spid=", pos.p2 + 1);
    return Mid(t, pos.p2 + 3, pos.p3 - pos.p2 - 3);
}

std::string WeatherMode(std::string_view t, const std::string& s2, const std::string& s3, Positions& pos) {
    if (s2.empty()) return {};
    if (text::Contains(s2, kWeatherSelect)) {
        pos.p2 = InStr(t, s2, 1);
        pos.p3 = InStr(t, s3, pos.p2 + 1);
        // The value starts 25 characters into the select marker and ends 6 before the terminator.
        if (pos.p3 > pos.p2 && pos.p2 != 0) return Mid(t, pos.p2 + 25, pos.p3 - pos.p2 - 31);
        return {};
    }
    // A labelled field: the content of the next font element after the label.
    pos.p1 = InStr(t, s2 + " </FONT>", 1);
    if (pos.p1 == 0) return {};
    pos.p1 = InStr(t, "Helvetica", pos.p1 + 10);
    pos.p2 = InStr(t, "\">", pos.p1 + 1);
    pos.p3 = InStr(t, "</FONT>", pos.p2 + 1);
    return Mid(t, pos.p2 + 1, pos.p3 - pos.p2 - 1);
}

void Publish(App& app, const Positions& pos, const std::string& value) {
    app.st.lngPos1 = static_cast<std::int32_t>(pos.p1);
    app.st.lngPos2 = static_cast<std::int32_t>(pos.p2);
    app.st.lngPos3 = static_cast<std::int32_t>(pos.p3);
    app.st.strValue = value;
}

// Runs one extraction; a search from before the first character or a slice of negative length
// (markers missing or overlapping) ends the call with "" and no cleaning.
template <class F>
std::string Extract(App& app, Flavour flavour, F&& mode) {
    Positions pos;
    std::string value;
    try {
        value = Clean(text::Trim(mode(pos)), flavour);
    } catch (const ConversionError&) {
        value.clear();
    }
    Publish(app, pos, value);
    return value;
}

void Reset(App& app) {
    app.st.strValue.clear();
    app.st.lngPos1 = app.st.lngPos2 = app.st.lngPos3 = 0;
}

}  // namespace

std::string RetrieveVariables(App& app, const std::string& strSearch1, const std::string& strSearch2,
                              const std::string& strSearch3) {
    Reset(app);
    app.yield();
    if (strSearch1.empty()) {
        Reset(app);
        return {};
    }
    return Extract(app, Flavour::Main, [&](Positions& pos) -> std::string {
        if (strSearch1 == kWaypointType) return WaypointTypeMode(app.wt.txtResults, strSearch2, pos);
        if (text::Contains(strSearch1, "TopMovies")) return MovieListMode(app.wt.txtTop10Movies, strSearch2, pos);
        if (text::Contains(strSearch1, "MovieTrailer")) return TrailerMode(app.wt.txtTop10Movies, pos);
        if (text::Contains(strSearch1, "WEATHER"))
            return WeatherMode(app.wt.txtWeatherInfo, strSearch2, strSearch3, pos);
        return MarkerMode(app.wt.txtResults, strSearch1, strSearch2, strSearch3, pos);
    });
}

std::string RetrieveVariablesAC(App& app, const std::string& strSearch1, const std::string& strSearch2,
                                const std::string& strSearch3) {
    Reset(app);
    if (strSearch1.empty()) return {};
    const std::string_view end = strSearch3 == "VBCRLF" ? text::CRLF : std::string_view(strSearch3);
    return Extract(app, Flavour::Aircraft,
                   [&](Positions& pos) { return MarkerMode(app.wt.txtAircraftCFG, strSearch1, strSearch2, end, pos); });
}

}  // namespace fw::simdata
