#include "common/text.h"

#include "common/rounding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the processor has them, the bulk scans take thirty-two bytes at a time (AVX2), chosen when the
// program runs. Not on Windows, whose compilers may spill 32-byte values to a stack aligned to 16.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define FW_TEXT_AVX2 1
#include <immintrin.h>
#endif

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace fw::text {

double Val(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const std::size_t digitsFrom = i;
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    // The digits and point read as the nearest double, as strtod reads them. With few digits (most
    // numbers) the digits as a whole number and the power of ten of the point are exact doubles, and
    // their quotient, rounded once, is that nearest double.
    if (i - digitsFrom <= 19) {
        std::uint64_t whole = 0;
        std::size_t places = 0;
        bool afterPoint = false;
        for (std::size_t k = digitsFrom; k < i; ++k) {
            if (s[k] == '.') {
                afterPoint = true;
                continue;
            }
            whole = whole * 10 + static_cast<std::uint64_t>(s[k] - '0');
            if (afterPoint) ++places;
        }
        if (whole < (std::uint64_t{1} << 53) && places < kPowersOfTen.size()) {
            const double v = static_cast<double>(whole) / kPowersOfTen[places];
            return negative ? -v : v;
        }
    }
    // Otherwise from_chars; a number too large or too small for it goes to strtod, which gives the
    // infinity or the denormal.
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data() + digitsFrom, s.data() + i, v, std::chars_format::fixed);
    if (ec == std::errc() && end == s.data() + i) return negative ? -v : v;
    return std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
}

double RoundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    const double fl = std::floor(v);
    const double diff = v - fl;
    if (diff > 0.5) return fl + 1.0;
    if (diff < 0.5) return fl;
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

double RoundHalfAway(double v) { return std::round(v); }

double RoundDecimals(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    if (const auto scaled = RoundedScaled(std::fabs(v), decimals)) {
        // The nearest double to scaled / 10^decimals: one correctly rounded division of two exact
        // doubles, as reading the rounded decimal's text gives.
        const double r = static_cast<double>(*scaled) / kPowersOfTen[static_cast<std::size_t>(decimals)];
        return v < 0 ? -r : r;
    }
    const std::string d = RoundedDigitsByText(v, decimals, true);
    const std::size_t n = d.size() - static_cast<std::size_t>(decimals);
    std::string t;
    t.reserve(d.size() + 1);
    t.append(d, 0, n).append(1, '.').append(d, n);
    // The nearest double to the rounded decimal, as strtod reads it.
    double r = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), r, std::chars_format::fixed);
    if (ec != std::errc() || end != t.data() + t.size()) r = std::strtod(t.c_str(), nullptr);
    return v < 0 ? -r : r;
}

std::int16_t CInt(double v) {
    const double r = RoundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0)) throw ConversionError("Overflow");
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double v) {
    const double r = RoundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw ConversionError("Overflow");
    return static_cast<std::int32_t>(r);
}

std::string Format(double v, std::string_view pattern) {
    const auto dot = pattern.find('.');
    const std::string_view intPat = pattern.substr(0, dot);
    const std::string_view fracPat = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    int minInt = 0;
    for (char c : intPat)
        if (c == '0') ++minInt;
    const int decimals = static_cast<int>(fracPat.size());
    int minFrac = 0;
    for (char c : fracPat)
        if (c == '0') ++minFrac;
    if (!std::isfinite(v)) v = 0;
    const std::string digits = RoundedDigits(v, decimals, false);
    const std::size_t n = digits.size() - static_cast<std::size_t>(decimals);
    std::string_view ip(digits.data(), n);
    std::string_view fp(digits.data() + n, static_cast<std::size_t>(decimals));
    // Leading zeros of the integer part go, then zeros pad it to the pattern's minimum.
    ip.remove_prefix(std::min(ip.find_first_not_of('0'), ip.size()));
    const std::size_t pad = static_cast<std::size_t>(minInt) > ip.size() ? static_cast<std::size_t>(minInt) - ip.size() : 0;
    // Optional fraction digits ('#') drop trailing zeros.
    while (fp.size() > static_cast<std::size_t>(minFrac) && fp.back() == '0') fp.remove_suffix(1);
    std::string out;
    out.reserve(pad + ip.size() + fp.size() + 2);
    // A negative value keeps its sign even when it rounds to zero ("-0.0"), as the original does.
    if (v < 0) out.push_back('-');
    out.append(pad, '0').append(ip);
    if (dot != std::string_view::npos && !fp.empty()) out.append(1, '.').append(fp);
    return out;
}

std::string SingleText(float v) {
    if (v == 0.0f) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    std::string s = buf;
    auto epos = s.find('E');
    std::string mant = epos == std::string::npos ? s : s.substr(0, epos);
    std::string expo = epos == std::string::npos ? std::string{} : s.substr(epos);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    if (!expo.empty()) {
        // E+08 style: sign and at least two digits.
        const char sign = expo[1];
        std::string ed = expo.substr(2);
        const auto nz = ed.find_first_not_of('0');
        ed = nz == std::string::npos ? "0" : ed.substr(nz);
        if (ed.size() < 2) ed.insert(ed.begin(), '0');
        expo = std::string("E") + sign + ed;
    }
    return mant + expo;
}

std::string Str(long long v) { return std::to_string(v); }

std::string LTrim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) {
    std::size_t from = 0, to = s.size();
    while (from < to && s[from] == ' ') ++from;
    while (to > from && s[to - 1] == ' ') --to;
    return std::string(s.substr(from, to - from));
}

namespace {

#if defined(__SSE2__)
// Sixteen places at once: byte i set where a[i] == x and b[i] == y.
__m128i Both(const char* a, __m128i x, const char* b, __m128i y) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return _mm_and_si128(_mm_cmpeq_epi8(va, x), _mm_cmpeq_epi8(vb, y));
}

// Byte i set where a[i] == x and b[i] != y.
__m128i FirstNotSecond(const char* a, __m128i x, const char* b, __m128i y) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return _mm_andnot_si128(_mm_cmpeq_epi8(vb, y), _mm_cmpeq_epi8(va, x));
}

unsigned Bits(__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }

// One bit per place of a 64-place block, from its four 16-place parts.
std::uint64_t Bits64(__m128i v0, __m128i v1, __m128i v2, __m128i v3) {
    return std::uint64_t{Bits(v0)} | std::uint64_t{Bits(v1)} << 16 | std::uint64_t{Bits(v2)} << 32 |
           std::uint64_t{Bits(v3)} << 48;
}

bool AnySet(__m128i v0, __m128i v1, __m128i v2, __m128i v3) {
    return Bits(_mm_or_si128(_mm_or_si128(v0, v1), _mm_or_si128(v2, v3))) != 0;
}
#endif

#if defined(FW_TEXT_AVX2)
bool HasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return has;
}

// Thirty-two places at once: byte i set where a[i] == x and b[i] == y, or where a[i] == x and
// b[i] != y.
__attribute__((target("avx2"))) __m256i Both32(const char* a, __m256i x, const char* b, __m256i y) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    return _mm256_and_si256(_mm256_cmpeq_epi8(va, x), _mm256_cmpeq_epi8(vb, y));
}
__attribute__((target("avx2"))) __m256i FirstNotSecond32(const char* a, __m256i x, const char* b, __m256i y) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    return _mm256_andnot_si256(_mm256_cmpeq_epi8(vb, y), _mm256_cmpeq_epi8(va, x));
}

// The first 64-place block from i on (up to stop) where some place holds x, with y at its offset
// `apart` further on when Pairs (else x alone): its places as bits, i at the block. 0 when no block
// has one (i past them all). The caller looks at the places between two calls, so this loop keeps
// everything in registers.
template <bool Pairs>
__attribute__((target("avx2"))) std::uint64_t NextBlockAvx2(const char* base, std::size_t apart, std::size_t stop,
                                                            char x, char y, std::size_t& i) {
    const __m256i vx = _mm256_set1_epi8(x);
    const __m256i vy = _mm256_set1_epi8(y);
    const char* const ends = base + apart;
    std::size_t k = i;
    for (; k + 64 <= stop; k += 64) {
        __m256i h0, h1;
        if constexpr (Pairs) {
            h0 = Both32(base + k, vx, ends + k, vy);
            h1 = Both32(base + k + 32, vx, ends + k + 32, vy);
        } else {
            h0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + k)), vx);
            h1 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + k + 32)), vx);
        }
        const __m256i any = _mm256_or_si256(h0, h1);
        if (_mm256_testz_si256(any, any)) continue;
        i = k;
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(h0)) |
               std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(h1))} << 32;
    }
    i = k;
    return 0;
}

// AnyCrWithoutLf over the 64-place blocks from i on (i moves past them, or stops at the block with
// the CR).
__attribute__((target("avx2"))) bool CrWithoutLfInBlocksAvx2(const char* p, std::size_t pairs, std::size_t& i) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    std::size_t k = i;
    for (; k + 64 <= pairs; k += 64) {
        const char* const a = p + k;
        const __m256i any =
            _mm256_or_si256(FirstNotSecond32(a, cr, a + 1, lf), FirstNotSecond32(a + 32, cr, a + 33, lf));
        if (!_mm256_testz_si256(any, any)) {
            i = k;
            return true;
        }
    }
    i = k;
    return false;
}
#endif

// The offset of needle in text at or after from, or npos. Candidates are the places where both the
// needle's first and last bytes match, sixty-four places at a time (then sixteen); only those are
// compared whole.
std::size_t FindFrom(std::string_view text, std::string_view needle, std::size_t from) {
    const std::size_t n = needle.size();
    if (n == 0) return from <= text.size() ? from : std::string_view::npos;
    if (n > text.size() || from > text.size() - n) return std::string_view::npos;
    if (n == 1) return text.find(needle[0], from);
    // A short stretch (a marker within a key, a word within an anchor): the library's search, which
    // looks for the first byte with memchr, costs less than setting up the blocks.
    if (text.size() - from < 64) return text.find(needle, from);
    const char* const base = text.data();
    const std::size_t lastStart = text.size() - n;  // the last place the needle can start
    const char first = needle[0];
    const char final = needle[n - 1];
    auto matchesAt = [&](std::size_t at) { return std::memcmp(base + at + 1, needle.data() + 1, n - 2) == 0; };
    std::size_t i = from;
#if defined(FW_TEXT_AVX2)
    if (HasAvx2()) {
        for (; const std::uint64_t places = NextBlockAvx2<true>(base, n - 1, lastStart + 1, first, final, i); i += 64) {
            for (std::uint64_t mask = places; mask != 0; mask &= mask - 1) {
                const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(mask));
                if (matchesAt(at)) return at;
            }
        }
    }
#endif
#if defined(__SSE2__)
    const __m128i x = _mm_set1_epi8(first);
    const __m128i y = _mm_set1_epi8(final);
    const char* const ends = base + n - 1;  // the needle's last byte for each start
    for (; i + 64 <= lastStart + 1; i += 64) {
        const __m128i h0 = Both(base + i, x, ends + i, y), h1 = Both(base + i + 16, x, ends + i + 16, y);
        const __m128i h2 = Both(base + i + 32, x, ends + i + 32, y), h3 = Both(base + i + 48, x, ends + i + 48, y);
        if (!AnySet(h0, h1, h2, h3)) continue;
        for (std::uint64_t mask = Bits64(h0, h1, h2, h3); mask != 0; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(mask));
            if (matchesAt(at)) return at;
        }
    }
    for (; i + 16 <= lastStart + 1; i += 16) {
        for (unsigned mask = Bits(Both(base + i, x, ends + i, y)); mask != 0; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (matchesAt(at)) return at;
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (base[i] == first && base[i + n - 1] == final && matchesAt(i)) return i;
    return std::string_view::npos;
}

}  // namespace

bool AnyCrWithoutLf(std::string_view bytes) {
    const char* const p = bytes.data();
    const std::size_t pairs = bytes.size() < 2 ? 0 : bytes.size() - 1;  // places with a next byte
    std::size_t i = 0;
#if defined(FW_TEXT_AVX2)
    if (HasAvx2() && CrWithoutLfInBlocksAvx2(p, pairs, i)) return true;
#endif
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 64 <= pairs; i += 64) {
        const char* const a = p + i;
        if (AnySet(FirstNotSecond(a, cr, a + 1, lf), FirstNotSecond(a + 16, cr, a + 17, lf),
                   FirstNotSecond(a + 32, cr, a + 33, lf), FirstNotSecond(a + 48, cr, a + 49, lf)))
            return true;
    }
    for (; i + 16 <= pairs; i += 16)
        if (Bits(FirstNotSecond(p + i, cr, p + i + 1, lf)) != 0) return true;
#endif
    for (; i < pairs; ++i)
        if (p[i] == '\r' && p[i + 1] != '\n') return true;
    return false;
}

void AppendPlacesOf(std::string_view text, char c, std::vector<std::size_t>& places) {
    const char* const p = text.data();
    std::size_t i = 0;
#if defined(FW_TEXT_AVX2)
    if (HasAvx2()) {
        for (; const std::uint64_t found = NextBlockAvx2<false>(p, 0, text.size(), c, c, i); i += 64)
            for (std::uint64_t mask = found; mask != 0; mask &= mask - 1)
                places.push_back(i + static_cast<std::size_t>(__builtin_ctzll(mask)));
    }
#endif
#if defined(__SSE2__)
    const __m128i x = _mm_set1_epi8(c);
    auto at = [&](std::size_t k) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), x);
    };
    for (; i + 64 <= text.size(); i += 64) {
        const __m128i h0 = at(i), h1 = at(i + 16), h2 = at(i + 32), h3 = at(i + 48);
        if (!AnySet(h0, h1, h2, h3)) continue;
        for (std::uint64_t mask = Bits64(h0, h1, h2, h3); mask != 0; mask &= mask - 1)
            places.push_back(i + static_cast<std::size_t>(__builtin_ctzll(mask)));
    }
#endif
    for (; i < text.size(); ++i)
        if (p[i] == c) places.push_back(i);
}

long InStr(std::string_view text, std::string_view needle, long start) {
    if (start < 1) throw ConversionError("Invalid procedure call or argument");
    const auto from = static_cast<std::size_t>(start - 1);
    if (from > text.size()) return 0;
    const auto p = FindFrom(text, needle, from);
    return p == std::string_view::npos ? 0 : static_cast<long>(p) + 1;
}

std::string Mid(std::string_view text, long start, long length) {
    if (start < 1 || length < 0) throw ConversionError("Invalid procedure call or argument");
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) return {};
    return std::string(text.substr(from, static_cast<std::size_t>(length)));
}

std::string Mid(std::string_view text, long start) {
    if (start < 1) throw ConversionError("Invalid procedure call or argument");
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) return {};
    return std::string(text.substr(from));
}

std::string Left(std::string_view text, long length) {
    if (length < 0) throw ConversionError("Invalid procedure call or argument");
    return std::string(text.substr(0, static_cast<std::size_t>(length)));
}

std::string Right(std::string_view text, long length) {
    if (length < 0) throw ConversionError("Invalid procedure call or argument");
    const auto n = static_cast<std::size_t>(length);
    return n >= text.size() ? std::string(text) : std::string(text.substr(text.size() - n));
}

std::string Replace(std::string_view text, std::string_view what, std::string_view with) {
    if (what.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const auto p = text.find(what, pos);
        if (p == std::string_view::npos) break;
        out.append(text.substr(pos, p - pos));
        out.append(with);
        pos = p + what.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::size_t Find(std::string_view text, std::string_view needle, std::size_t from) {
    return FindFrom(text, needle, from);
}

bool Contains(std::string_view text, std::string_view needle) { return FindFrom(text, needle, 0) != std::string_view::npos; }
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

namespace {
unsigned char Upper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x9A: return 0x8A;
        case 0x9C: return 0x8C;
        case 0x9E: return 0x8E;
        case 0xFF: return 0x9F;
        default: return c;
    }
}
unsigned char Lower1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
        case 0x8A: return 0x9A;
        case 0x8C: return 0x9C;
        case 0x8E: return 0x9E;
        case 0x9F: return 0xFF;
        default: return c;
    }
}

// Code points of 0x80..0x9F in Windows-1252; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::string UCase(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(Upper1252(static_cast<unsigned char>(c)));
    return out;
}

std::string LCase(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(Lower1252(static_cast<unsigned char>(c)));
    return out;
}

std::string ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char ch : cp1252) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else if (c < 0xA0) {
            const char32_t cp = kHigh[c - 0x80];
            AppendUtf8(out, cp == 0 ? c : cp);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        std::size_t len = 1;
        if (c >= 0xF0 && i + 3 < utf8.size() + 0) {
            len = 4;
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
        } else if (c >= 0xE0 && i + 2 < utf8.size()) {
            len = 3;
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            len = 2;
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        }
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // The five bytes the code page leaves unassigned went out as U+0081.. and come back as themselves.
        char mapped = cp < 0xA0 && kHigh[cp - 0x80] == 0 ? static_cast<char>(cp) : '?';
        for (std::size_t k = 0; k < kHigh.size() && mapped == '?'; ++k) {
            if (kHigh[k] == cp) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

}  // namespace fw::text
