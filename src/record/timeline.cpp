/*
 * Turns timeline events into text lines and back. Times are written with a T between the date and
 * the time. Arguments are escaped so that each event stays on one line. ParseTimeline checks each
 * line's time, kind and argument, and it collects errors without stopping. It also holds the
 * case-insensitive path tests that the file decorators run on every read, and the test for which
 * kinds are actions.
 */
#include "record/timeline.h"

#include <cstdio>
#include <sstream>
#include <string_view>

namespace fw::record {

namespace {
// The only kinds ParseTimeline accepts.
const char* const kKinds[] = {"settings", "flight", "plans", "click", "select", "answer", "tick", "down", "up", "seen"};

bool KnownKind(const std::string& k) {
    for (const char* known : kKinds)
        if (k == known) return true;
    return false;
}
}  // namespace

std::string TimeText(DateTime t) {
    std::string s = FormatIso(t);  // "yyyy-mm-dd hh:mm:ss"
    // Index 10 is the space between the date and the time in FormatIso's text; a shorter text is
    // returned unchanged.
    if (s.size() > 10) s[10] = 'T';
    return s;
}

std::optional<DateTime> ParseTime(const std::string& s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    char sep = 0;
    int used = 0;
    // %n stores how many characters were consumed, so the time must fill the whole string. The
    // separator may be T or a space, so FormatIso's own text parses too.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &se, &used) != 7 ||
        static_cast<std::size_t>(used) != s.size() || (sep != 'T' && sep != ' '))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59 || y < 1900) return std::nullopt;
    return DateTime::FromCivil(y, mo, d, h, mi, se);
}

std::string Escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end is kept as it is. After any other backslash the next
        // character is taken as it stands, so \q gives q and a doubled backslash gives one.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[++i];
        out += n == 'r' ? '\r' : n == 'n' ? '\n' : n == 't' ? '\t' : n;
    }
    return out;
}

std::string EventLine(const Event& e) {
    std::string line = TimeText(e.time) + ' ' + e.kind;
    if (!e.arg.empty()) line += ' ' + Escape(e.arg);
    return line;
}

std::vector<Event> ParseTimeline(const std::string& text, std::vector<std::string>& errors) {
    std::vector<Event> events;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Line numbers count every line, comments and blanks included, so an error names the line
        // as it is in the file. A CR left by CRLF line ends is dropped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        line = line.substr(first);
        Event e;
        e.line = number;
        const auto sp1 = line.find(' ');
        auto time = ParseTime(line.substr(0, sp1));
        // A line holding only a time has no space, so it fails here too.
        if (!time || sp1 == std::string::npos) {
            errors.push_back("line " + std::to_string(number) + ": expected a time (2026-12-12T10:00:05) and an event");
            continue;
        }
        e.time = *time;
        const auto sp2 = line.find(' ', sp1 + 1);
        e.kind = line.substr(sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
        if (sp2 != std::string::npos) e.arg = Unescape(line.substr(sp2 + 1));
        if (!KnownKind(e.kind)) {
            errors.push_back("line " + std::to_string(number) + ": unknown event \"" + e.kind + "\"");
            continue;
        }
        // A tick carries no argument, and an answer may be empty, as an input box's empty text is.
        const bool needsArg = e.kind != "tick" && e.kind != "answer";
        if (needsArg && e.arg.empty()) {
            errors.push_back("line " + std::to_string(number) + ": \"" + e.kind + "\" needs an argument");
            continue;
        }
        events.push_back(std::move(e));
    }
    return events;
}

namespace {
// The suffix a view of a literal: the check runs on every file the tick reads, and makes no string.
bool EndsWithLower(std::string_view path, std::string_view suffix) {
    // The suffix must be lower case, and only ASCII capitals in the path are folded, so
    // \Flights\MyFlts\Flightwire.FLT matches.
    if (path.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = path[path.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}
}  // namespace

bool IsFlightFilePath(const std::string& path) {
    // Only backslashes separate folders in this suffix, so a path written with forward slashes
    // does not count as the flight file.
    return EndsWithLower(path, "\\flights\\myflts\\flightwire.flt");
}

bool IsPlanFilePath(const std::string& path) {
    return EndsWithLower(path, ".pln");
}

bool IsAction(const std::string& kind) {
    return kind == "tick" || kind == "click" || kind == "select";
}

}  // namespace fw::record
