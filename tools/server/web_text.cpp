/*
 * Turns raw request text into usable values and back. TargetPath and TargetQuery split a target at
 * its first "?", ParseQuery decodes each pair and normalizes both sides to UTF-8 into a map whose
 * keys compare without case, and CanonicalTarget re-encodes a raw target for stricter parsers. The
 * escaping and ASCII case helpers serve page output and key comparison.
 */
#include "web_text.h"

#include <cstdio>

#include "common/text.h"

namespace fw::standin {

namespace {

// Gives -1 for any non-hex character, which lets EscapeAt reject "%zz".
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t more = 0;
        if (c < 0x80) {
            more = 0;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            more = 1;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            more = 3;
        } else {
            return false;
        }
        // The sequence's last byte must lie inside the string, so a lead cut off at the end fails.
        if (i + more >= s.size()) return false;
        for (size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += more + 1;
    }
    return true;
}

// Both hex digits must lie within the string: "%4" at the end and "%zz" are not escapes.
bool EscapeAt(std::string_view s, size_t i) {
    return s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0;
}

// Escapes are tested before "+", so "%2B" yields "+" and only a literal "+" becomes a space; "%00"
// yields a NUL byte.
std::string Decode(std::string_view s, bool plusIsSpace) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (EscapeAt(s, i)) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else if (s[i] == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

void AppendHex(std::string& out, unsigned char c) {
    char buf[4];
    // Writes "%" and two uppercase hex digits: a space gives "%20".
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    out += buf;
}

}  // namespace

// Equality through this order makes "Name" and "NAME" one key.
bool KeyLess::operator()(const std::string& a, const std::string& b) const {
    return LowerAscii(a) < LowerAscii(b);
}

std::string PercentDecode(std::string_view s) {
    return Decode(s, true);
}

std::string AsUtf8(std::string_view bytes) {
    if (ValidUtf8(bytes)) return std::string(bytes);
    return text::ToUtf8(bytes);
}

// "+" is a space only in queries.
std::string TargetPath(std::string_view target) {
    // Only the part before the first "?" is decoded, and "+" is kept: "/a+b%20c?x" gives "/a+b c".
    return Decode(target.substr(0, target.find('?')), false);
}

std::string TargetQuery(std::string_view target) {
    const auto q = target.find('?');
    return q == std::string_view::npos ? std::string() : std::string(target.substr(q + 1));
}

Query ParseQuery(std::string_view rawQuery) {
    Query out;
    size_t start = 0;
    // Runs while start equals size too, so a final pair is read; empty pairs from "&&" or an empty
    // query are skipped. "x=a=b&y" gives x "a=b" and y "", and emplace keeps the first value of a
    // repeated key.
    while (start <= rawQuery.size()) {
        auto end = rawQuery.find('&', start);
        if (end == std::string_view::npos) end = rawQuery.size();
        const auto pair = rawQuery.substr(start, end - start);
        if (!pair.empty()) {
            const auto eq = pair.find('=');
            std::string key = PercentDecode(pair.substr(0, eq));
            std::string value = eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
            out.emplace(AsUtf8(key), AsUtf8(value));
        }
        start = end + 1;
    }
    return out;
}

std::string CanonicalTarget(std::string_view rawTarget) {
    std::string out;
    bool seenQuestion = false;
    for (size_t i = 0; i < rawTarget.size(); ++i) {
        const auto c = static_cast<unsigned char>(rawTarget[i]);
        const bool goodEscape = EscapeAt(rawTarget, i);
        // Only the first "?" stays; "/p?a=b c?d" becomes "/p?a=b%20c%3Fd".
        if (c == '?' && !seenQuestion) {
            seenQuestion = true;
            out += '?';
        } else if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
                   c == '{' || c == '|' || c == '}' || c == '#' || c == '?' || (c == '%' && !goodEscape)) {
            AppendHex(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    // An empty target becomes "/", and "x" becomes "/x".
    if (out.empty() || out[0] != '/') out = "/" + out;
    return out;
}

// All five of &, <, >, " and ' are replaced, so the output fits element text and attribute values
// in either quote.
std::string HtmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string JsonEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// Only A to Z change; other bytes, including UTF-8 sequences, are left as they are.
std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace fw::standin
