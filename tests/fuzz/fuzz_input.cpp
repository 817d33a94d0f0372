/*
 * Cuts a fuzz input into a fixed number of parts at the separator, and makes the fuzzed pilot
 * close the program once fifty message boxes have shown in one input.
 */
#include "fuzz_input.h"

namespace fw::fuzz {

namespace {
constexpr std::size_t kBoxesBeforeClosing = 50;
}

std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> out;
    std::size_t start = 0;
    // Stops one cut short, so with a count of 3 the input a, b, c, d joined by separators gives a,
    // b and the rest.
    while (out.size() + 1 < count) {
        const auto at = in.find(kPartSeparator, start);
        if (at == std::string_view::npos) break;
        out.emplace_back(in.substr(start, at - start));
        start = at + kPartSeparator.size();
    }
    out.emplace_back(start <= in.size() ? in.substr(start) : std::string_view());
    out.resize(count);
    return out;
}

FuzzApp::FuzzApp() {
    t.p.dialogs.onShow = [this](const test::DialogRecord&) {
        if (t.p.dialogs.shown.size() >= kBoxesBeforeClosing) app.closing = true;
    };
}

}  // namespace fw::fuzz
