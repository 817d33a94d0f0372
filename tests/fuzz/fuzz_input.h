#pragma once
// What the fuzz targets share: an input cut into parts, and the client on test doubles.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "test_platform.h"

namespace fw::fuzz {

// The line that separates the parts of an input, so that seeds stay readable text files.
inline constexpr std::string_view kPartSeparator = "\n----\n";

// The input cut at each separator into exactly `count` parts; missing parts are empty, and the
// last part keeps any further separators.
std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size, std::size_t count);

// A client on test doubles whose every message box is answered with its default button, and whose
// pilot closes the program after many boxes in one input, so that a question asked again and
// again ends as it would for a pilot.
struct FuzzApp {
    FuzzApp();
    test::TestApp t;
    App& app = t.app;
};

}  // namespace fw::fuzz
