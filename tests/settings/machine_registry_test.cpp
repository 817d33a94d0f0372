// Registry reads through the registry class.
#include "settings/machine_registry.h"

#include <gtest/gtest.h>

#include "test_platform.h"

namespace fw::settings {
namespace {

// Fake registry values are keyed by this path joined to the value name with a backslash, as the
// setup line in each test shows.
const char* kKey = "Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002";

TEST(RegistryTest, ReadsATextValueAndReportsItsType) {
    test::FakeRegistry reg;
    reg.values[std::string(kKey) + "\\Path"] = "C:\\Program Files\\FS2002";
    cRegistry r(reg);
    r.ClassKey = HKEY_LOCAL_MACHINE;
    r.SectionKey = kKey;
    r.ValueKey = "Path";
    r.ValueType = REG_DWORD;  // the type found replaces what the caller set
    EXPECT_EQ(r.Value(), "C:\\Program Files\\FS2002");
    EXPECT_EQ(r.ValueType, REG_SZ);
}

// Each case fails a different way. With Default unset Value() returns an empty string, and once
// Default is set the same read returns it instead.
TEST(RegistryTest, AnythingUnreadableGivesTheDefault) {
    test::FakeRegistry reg;
    reg.values[std::string(kKey) + "\\Path"] = "C:\\FS2002";
    struct Case {
        std::int32_t root;
        std::string key, name;
    };
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, kKey, "Missing"},           // no such value
        {HKEY_LOCAL_MACHINE, "Software\\None", "Path"},  // no such key
        {12345, kKey, "Path"},                           // not a root key
    };
    for (const auto& c : cases) {
        // A fresh cRegistry for each case keeps the Default set in the previous pass from reaching
        // the empty-string check.
        cRegistry r(reg);
        r.ClassKey = c.root;
        r.SectionKey = c.key;
        r.ValueKey = c.name;
        r.ValueType = REG_SZ;
        EXPECT_EQ(r.Value(), "") << c.key << "\\" << c.name;
        r.Default = "fallback";
        EXPECT_EQ(r.Value(), "fallback") << c.key << "\\" << c.name;
    }
}

// readText throws instead of returning nothing, and Value() is expected to return Default rather
// than let the exception escape.
TEST(RegistryTest, AFailingPlatformReadGivesTheDefault) {
    struct Broken : platform::Registry {
        std::optional<std::string> readText(platform::RegistryRoot, const std::string&,
                                            const std::string&) const override {
            throw std::runtime_error("registry unreadable");
        }
    } reg;
    cRegistry r(reg);
    r.ClassKey = HKEY_LOCAL_MACHINE;
    r.SectionKey = kKey;
    r.ValueKey = "Path";
    r.Default = "none";
    EXPECT_EQ(r.Value(), "none");
}

}  // namespace
}  // namespace fw::settings
