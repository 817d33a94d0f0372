// The bench's versions of a flight file: each differs from the others in its last value only, and
// each ends with its line end.
#include "flight_versions.h"

#include <gtest/gtest.h>

#include <set>

namespace fw::bench {
namespace {

TEST(FlightVersions, EachVersionDiffersInItsLastValueAndKeepsTheLineEnd) {
    const std::string saved = "[SimVars.0]\r\nLatitude=N47\r\n[Filler]\r\nValue=0000000000\r\n";
    std::set<std::string> seen;
    for (long version : {1L, 7L, 42L, 123456L}) {
        std::string file = saved;
        StampVersion(file, version);
        EXPECT_EQ(file.size(), saved.size());
        EXPECT_EQ(file.substr(file.size() - 2), "\r\n") << version;
        const std::string digits = std::to_string(version);
        EXPECT_EQ(file.substr(file.size() - 2 - digits.size(), digits.size()), digits);
        EXPECT_EQ(file.substr(0, file.size() - 2 - digits.size()), saved.substr(0, saved.size() - 2 - digits.size()));
        seen.insert(file);
    }
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace fw::bench
