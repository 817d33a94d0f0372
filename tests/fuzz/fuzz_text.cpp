// The text and number rules: leading-number reading, integer conversions, format patterns, 1-based
// find and slice, trimming, letter case and the code-page conversion, over any bytes. Each rule must
// give an answer or its ConversionError, and the answers must hold their own promises.
#include <cmath>
#include <cstdlib>

#include "common/text.h"
#include "fuzz_input.h"

namespace {

using namespace fw;

// The patterns the system formats with; the fuzzed pattern comes on top.
constexpr const char* kPatterns[] = {"000",      "00",    "###0",    "####0",  "##0.0", "#0.0",  "#0.00", "000.00",
                                     "000.0000", "00000", "####0.0", "###0.0", ".00",   "hh:mm", "0"};

int Decimals(std::string_view pattern) {
    const auto dot = pattern.find('.');
    return dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
}

// A fuzzed number brought into 0 .. below `bound`.
long Small(double v, double bound) {
    return std::isfinite(v) ? static_cast<long>(std::fmod(std::fabs(v), bound)) : 0;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

template <typename F>
void MayRefuse(F f) {
    try {
        f();
    } catch (const ConversionError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::Parts(data, size, 3);
    const std::string& a = parts[0];
    const std::string& b = parts[1];
    const double v = text::Val(a);
    MayRefuse([&] { text::CInt(v); });
    MayRefuse([&] { text::CLng(v); });
    text::SingleText(static_cast<float>(v));
    text::RoundHalfEven(v);
    text::RoundDecimals(v, static_cast<int>(Small(text::Val(b), 8)));
    if (std::isfinite(v) && std::fabs(v) < 1e15) text::Str(static_cast<long long>(v));

    // A number formatted by a digit pattern reads back as itself, within half its last digit.
    for (const char* pattern : kPatterns) {
        const std::string shown = text::Format(v, pattern);
        if (std::string_view(pattern) == "hh:mm" || !std::isfinite(v) || std::fabs(v) >= 1e9) continue;
        const double step = std::pow(10.0, -Decimals(pattern));
        Check(std::fabs(text::Val(shown) - v) <= step / 2 + 1e-9 * std::fabs(v) + 1e-12);
    }
    text::Format(v, b);

    // Find and slice, from any start and length.
    const long start = Small(text::Val(parts[2]), 1e6) - 1;
    MayRefuse([&] {
        const long at = text::InStr(a, b, start);
        Check(at == 0 || (at >= start && a.compare(static_cast<std::size_t>(at - 1), b.size(), b) == 0));
    });
    MayRefuse([&] {
        const long length = static_cast<long>(b.size()) - 2;
        const std::string mid = text::Mid(a, start, length);
        Check(static_cast<long>(mid.size()) <= length);
        Check(mid.empty() || a.compare(static_cast<std::size_t>(start - 1), mid.size(), mid) == 0);
    });
    const std::string trimmed = text::Trim(a);
    Check(trimmed.empty() || (trimmed.front() != ' ' && trimmed.back() != ' '));
    Check(text::UCase(a).size() == a.size() && text::LCase(a).size() == a.size());
    text::Replace(a, b, parts[2]);
    // The code page survives a trip through UTF-8.
    Check(text::FromUtf8(text::ToUtf8(a)) == a);
    text::FromUtf8(a);
    return 0;
}
