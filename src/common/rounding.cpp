#include "common/rounding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace fw::text {

std::optional<std::uint64_t> RoundedScaled(double a, int decimals) {
    if (decimals < 0 || decimals >= static_cast<int>(kPowersOfTen.size()) || !(a >= 0)) return std::nullopt;
    const double y = a * kPowersOfTen[static_cast<std::size_t>(decimals)];
    // Below 2^52 the whole part and the fraction of y are exact.
    if (!(y < 4503599627370496.0)) return std::nullopt;
    const double whole = std::floor(y);
    const double beyond = y - whole - 0.5;  // the fraction's distance from a half, signed
    // The 15-digit text of a differs from a by at most half a unit of its 15th digit, 5e-15 of a;
    // the product adds at most 2^-53 of y. A value that close to a half is left to the text.
    if (std::fabs(beyond) <= y * 1e-14) return std::nullopt;
    return static_cast<std::uint64_t>(whole) + (beyond > 0 ? 1 : 0);
}

std::string RoundedDigits(double v, int decimals, bool halfEven) {
    const auto scaled = RoundedScaled(std::fabs(v), decimals);
    if (!scaled) return RoundedDigitsByText(v, decimals, halfEven);
    char buf[24];
    const auto width = static_cast<std::size_t>(decimals) + 1;  // at least one integer digit
    const auto res = std::to_chars(buf, buf + sizeof buf, *scaled);
    const auto n = static_cast<std::size_t>(res.ptr - buf);
    std::string digits(n < width ? width - n : 0, '0');
    digits.append(buf, n);
    return digits;
}

std::string RoundedDigitsByText(double v, int decimals, bool halfEven) {
    // Whole numbers (headings, altitudes, speeds) need no rounding: their digits and zeros.
    if (const double a = std::fabs(v); a < 1e15 && a == std::floor(a)) {
        std::string whole = std::to_string(static_cast<long long>(a));
        whole.append(static_cast<std::size_t>(decimals), '0');
        return whole;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::general, 15);
    const std::string_view plain(buf, static_cast<std::size_t>(res.ptr - buf));
    if (plain.find('e') == std::string_view::npos) {
        // The usual case, plain notation: integer digits, the first 'decimals' fraction digits,
        // then the rounding rule on what follows.
        const std::size_t dot = plain.find('.');
        const std::string_view ip = plain.substr(0, dot);
        const std::string_view fp = dot == std::string_view::npos ? std::string_view{} : plain.substr(dot + 1);
        const auto d = static_cast<std::size_t>(decimals);
        std::string keep;
        keep.reserve(ip.size() + d + 1);
        keep.append(ip);
        keep.append(fp.substr(0, d));
        keep.append(d > fp.size() ? d - fp.size() : 0, '0');
        const std::string_view rest = d < fp.size() ? fp.substr(d) : std::string_view{};
        bool up = false;
        if (!rest.empty() && rest[0] > '5') {
            up = true;
        } else if (!rest.empty() && rest[0] == '5') {
            const bool beyond = rest.find_first_not_of('0', 1) != std::string_view::npos;
            up = beyond || !halfEven || ((keep.empty() ? 0 : keep.back() - '0') % 2 == 1);
        }
        if (up) {
            std::size_t i = keep.size();
            while (i > 0 && keep[i - 1] == '9') keep[--i] = '0';
            if (i == 0)
                keep.insert(keep.begin(), '1');
            else
                ++keep[i - 1];
        }
        return keep;
    }
    std::string t(plain);
    int exp10 = 0;
    if (const auto epos = t.find_first_of("eE"); epos != std::string::npos) {
        exp10 = std::atoi(t.c_str() + epos + 1);
        t.resize(epos);
    }
    std::string intPart = t;
    std::string frac;
    if (const auto dot = t.find('.'); dot != std::string::npos) {
        intPart = t.substr(0, dot);
        frac = t.substr(dot + 1);
    }
    std::string all = intPart + frac;
    long pointPos = static_cast<long>(intPart.size()) + exp10;
    while (pointPos <= 0) {
        all.insert(all.begin(), '0');
        ++pointPos;
    }
    while (static_cast<long>(all.size()) < pointPos) all.push_back('0');
    const std::string s =
        all.substr(0, static_cast<std::size_t>(pointPos)) + "." + all.substr(static_cast<std::size_t>(pointPos));
    auto dot = s.find('.');
    std::string ip = s.substr(0, dot);
    std::string fp = s.substr(dot + 1);
    while (static_cast<int>(fp.size()) < decimals + 1) fp.push_back('0');
    std::string keep = ip + fp.substr(0, static_cast<std::size_t>(decimals));
    const std::string rest = fp.substr(static_cast<std::size_t>(decimals));
    bool up = false;
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] == '5') {
        const bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
        if (beyond || !halfEven) {
            up = true;
        } else {
            const char last = keep.empty() ? '0' : keep.back();
            up = ((last - '0') % 2) == 1;
        }
    }
    if (up) {
        int i = static_cast<int>(keep.size()) - 1;
        while (i >= 0) {
            if (keep[static_cast<std::size_t>(i)] == '9') {
                keep[static_cast<std::size_t>(i)] = '0';
                --i;
            } else {
                ++keep[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) keep.insert(keep.begin(), '1');
    }
    // keep holds integer digits followed by 'decimals' fraction digits.
    return keep;
}

}  // namespace fw::text
