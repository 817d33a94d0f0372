/*
 * Writes each fact as one output line: a JSON object keyed by field name, or the kind then
 * TAB-separated escaped values.
 */
#include "replay/facts.h"

#include <cstdio>

#include "common/text.h"
#include "record/timeline.h"

namespace fw::replay {

namespace {
std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
}  // namespace

void Facts::add(const std::string& kind, const Fields& fields) {
    std::string line;
    if (json_) {
        line = "{\"fact\":" + JsonString(kind);
        for (const auto& [name, value] : fields) line += "," + JsonString(name) + ":" + JsonString(text::ToUtf8(value));
        line += "}";
    } else {
        line = kind;
        // In text form the field names are dropped; only the values appear, in order.
        for (const auto& f : fields) line += "\t" + record::Escape(text::ToUtf8(f.second));
    }
    out_ << line << '\n';
}

}  // namespace fw::replay
