// The machine registry of a Wine prefix.
#include "platform/host/wine_registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace fw::platform {
namespace {

namespace fs = std::filesystem;
const char* kKey = "Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002";

const char* kSystemReg =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "#arch=win32\n"
    "\n"
    "[Software\\\\Microsoft\\\\DirectPlay\\\\Applications] 1700000000\n"
    "#time=1da0a0a0a0a0a0a\n"
    "\"Path\"=\"wrong key\"\n"
    "\n"
    "[Software\\\\Microsoft\\\\DirectPlay\\\\Applications\\\\Flight Simulator 2002] 1234567890\n"
    "#time=1d1234567890abc\n"
    "\"CommandLine\"=\"\"\n"
    "\"Count\"=dword:00000002\n"
    "\"Path\"=\"C:\\\\Program Files\\\\Microsoft Games\\\\FS2002\"\n"
    "\"Quoted\"=\"say \\\"hi\\\"\\\\\"\n"
    "\"Degree\"=\"10\\x00b0 \\x20ac\"\n"
    "\"Expand\"=str(2):\"D:\\\\Games\\\\\"\n"
    "\"Share\"=\"\\\\\\\\server\\\\share\"\n"
    "@=\"default text\"\n"
    "\n"
    "[Software\\\\Wow6432Node\\\\Only32] 1\n"
    "\"Path\"=\"C:\\\\Old\"\n";

class WineRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.put("system.reg", kSystemReg);
        dir.put("user.reg", "WINE REGISTRY Version 2\n\n[Software\\\\Flightwire] 1\n\"Who\"=\"me\"\n");
        fs::create_directories(dir.path() / "drive_c/Program Files");
        fs::create_directories(dir.path() / "games");
        fs::create_directories(dir.path() / "dosdevices");
        fs::create_directory_symlink("../drive_c", dir.path() / "dosdevices/c:");
        fs::create_directory_symlink(dir.path() / "games", dir.path() / "dosdevices/d:");
    }
    test::TempDir dir;
};

TEST_F(WineRegistryTest, ReadsTheSimulatorFolderAsAHostFolder) {
    WineRegistry reg(dir.str());
    auto path = reg.readText(RegistryRoot::LocalMachine, kKey, "Path");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, fs::canonical(dir.path() / "drive_c").string() + "/Program Files/Microsoft Games/FS2002");
    // Key and value names ignore case; a "/" or doubled separator in the key path is the same key.
    EXPECT_EQ(reg.readText(RegistryRoot::LocalMachine,
                           "SOFTWARE\\microsoft\\DirectPlay\\\\Applications\\flight simulator 2002\\", "PATH"),
              path);
}

TEST_F(WineRegistryTest, UndoesTheFileEscapes) {
    WineRegistry reg(dir.str());
    auto raw = [&](const std::string& name) { return reg.readRaw(RegistryRoot::LocalMachine, kKey, name); };
    EXPECT_EQ(raw("Path"), "C:\\Program Files\\Microsoft Games\\FS2002");
    EXPECT_EQ(raw("Quoted"), "say \"hi\"\\");
    EXPECT_EQ(raw("Degree"), "10\xB0 \x80");  // Windows-1252 bytes
    EXPECT_EQ(raw("CommandLine"), "");
    EXPECT_EQ(raw(""), "default text");
    EXPECT_EQ(raw("Share"), "\\\\server\\share");
}

TEST_F(WineRegistryTest, MapsEveryDriveThroughItsLink) {
    WineRegistry reg(dir.str());
    const std::string games = fs::canonical(dir.path() / "games").string();
    EXPECT_EQ(reg.readText(RegistryRoot::LocalMachine, kKey, "Expand"), games + "/Games");
    EXPECT_EQ(reg.mapDrivePath("d:\\"), games);
    EXPECT_EQ(reg.mapDrivePath("Q:\\x"), "Q:\\x");  // a drive the prefix does not have
    EXPECT_EQ(reg.mapDrivePath("\\\\server\\share"), "\\\\server\\share");
    EXPECT_EQ(reg.mapDrivePath("relative"), "relative");
    // Without a dosdevices link, C: is the prefix's drive_c.
    fs::remove(dir.path() / "dosdevices/c:");
    EXPECT_EQ(reg.mapDrivePath("C:\\Program Files\\"), dir.str() + "/drive_c/Program Files");
}

TEST_F(WineRegistryTest, MissingOrNonTextValuesReadAsNothing) {
    WineRegistry reg(dir.str());
    EXPECT_FALSE(reg.readText(RegistryRoot::LocalMachine, kKey, "Missing").has_value());
    EXPECT_FALSE(reg.readText(RegistryRoot::LocalMachine, kKey, "Count").has_value());  // a number
    EXPECT_FALSE(reg.readText(RegistryRoot::LocalMachine, "Software\\None", "Path").has_value());
    EXPECT_FALSE(reg.readText(RegistryRoot::ClassesRoot, kKey, "Path").has_value());
    EXPECT_FALSE(WineRegistry(dir.str() + "/none").readText(RegistryRoot::LocalMachine, kKey, "Path").has_value());
}

TEST_F(WineRegistryTest, ReadsUserKeysAndThirtyTwoBitSoftwareKeys) {
    WineRegistry reg(dir.str());
    EXPECT_EQ(reg.readText(RegistryRoot::CurrentUser, "Software\\Flightwire", "Who"), "me");
    // A 32-bit program sees Software\Wow6432Node as Software in a 64-bit prefix.
    EXPECT_EQ(reg.readRaw(RegistryRoot::LocalMachine, "Software\\Only32", "Path"), "C:\\Old");
}

TEST(WineRegistryPrefix, ComesFromTheEnvironmentElseTheHomeFolder) {
    const char* old = std::getenv("WINEPREFIX");
    const std::string saved = old ? old : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("WINEPREFIX", "/tmp/some-prefix", 1);
    EXPECT_EQ(WineRegistry().prefix(), "/tmp/some-prefix");
    unsetenv("WINEPREFIX");
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(WineRegistry().prefix(), "/home/pilot/.wine");
    if (old) setenv("WINEPREFIX", saved.c_str(), 1);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace fw::platform
