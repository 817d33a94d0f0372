/*
 * Builds a query address by appending each field's key, which carries its own separator, and its
 * value to the page, once as typed and once with values percent-encoded.
 */
#include "common/query.h"

namespace fw {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string text::PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string QueryAddress::address() const {
    std::string a = page;
    // Values go in unencoded, for display and comparison.
    for (const auto& f : fields) a += f.key + f.value;
    return a;
}

std::string QueryAddress::wireAddress() const {
    std::string a = page;
    // Keys are appended as they are; only values are encoded.
    for (const auto& f : fields) a += f.key + text::PercentEncode(f.value);
    return a;
}

}  // namespace fw
