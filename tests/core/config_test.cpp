// The configuration of the build as the program starts.
#include "core/config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "temp_dir.h"

namespace fw::config {
namespace {

TEST(ConfigTest, TheFileThenTheEnvironmentOverrideTheDefaults) {
    Config cfg;
    const std::string defaultWeather = cfg.weatherBase;
    // The text exercises the parser's tolerance: CRLF and LF endings, a # comment line, spaces
    // around "=", an upper-case key, an empty value, an unknown key and a line without "=", and
    // only the known keys should change.
    ApplyConfigText(cfg,
                    "# stand-in on another port\r\n"
                    "server_base = https://example.test:8443/\r\n"
                    "MAP_BASE=http://127.0.0.1:9000/map\n"
                    "timedist_base=\n"  // empty: the default stays
                    "unknown=1\n"
                    "no equals sign\n"
                    "program_dir=/opt/flw/\n");
    // A trailing slash is dropped from base addresses and folders alike, so "…:8443/" compares
    // equal to "…:8443".
    EXPECT_EQ(cfg.serverBase, "https://example.test:8443");
    EXPECT_EQ(cfg.mapBase, "http://127.0.0.1:9000/map");
    EXPECT_EQ(cfg.programFolder, "/opt/flw");
    EXPECT_EQ(cfg.weatherBase, defaultWeather);
    // timedist_base had an empty value, so it keeps its non-empty default rather than becoming
    // empty.
    EXPECT_FALSE(cfg.timeDistanceBase.empty());

    std::map<std::string, std::string> env = {{"FLW_SERVER_BASE", "http://127.0.0.1:7000"},
                                              {"FLW_BOXOFFICE_BASE", "http://127.0.0.1:7000/bo"},
                                              {"FLW_WEATHER_BASE", ""}};
    // The lookup stands in for the process environment: a name not in the map gives nullptr,
    // meaning unset.
    ApplyEnvironment(cfg, [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(cfg.serverBase, "http://127.0.0.1:7000");
    EXPECT_EQ(cfg.boxOfficeBase, "http://127.0.0.1:7000/bo");
    // FLW_WEATHER_BASE is set but empty, and like an empty file value it leaves the default in
    // place.
    EXPECT_EQ(cfg.weatherBase, defaultWeather);
}

TEST(ConfigTest, TheProgramFolderIsTheExecutablesWhenWritableElseTheUsersDataFolder) {
    test::TempDir dir;
    const std::string exe = dir.str() + "/bin";
    std::filesystem::create_directories(exe);
    const std::string data = dir.str() + "/data";
    const std::string user = (std::filesystem::path(data) / "Flightwire").string();
    // bin exists and is writable here, so the executable's folder is used; the missing one at the
    // next line falls back to data/Flightwire.
    EXPECT_EQ(ProgramFolder(exe, data), exe);
    EXPECT_EQ(ProgramFolder("/nonexistent/bin", data), user);
    // The fallback folder is created, not just named.
    EXPECT_TRUE(std::filesystem::is_directory(user));
    // Installed, even a writable bin folder (as root) is not the program folder.
    EXPECT_EQ(ProgramFolder(exe, data, true), user);
    // Without a per-user folder nothing is made below the current folder.
    EXPECT_EQ(ProgramFolder("/nonexistent/bin", ""), "/nonexistent/bin");
}

// An install: bin/flightwire beside share/flightwire/sounds. Its sounds fill in what the user's
// program folder lacks, and never replace what is there.
TEST(ConfigTest, AnInstalledProgramFindsItsDataAndSeedsTheUsersSounds) {
    test::TempDir dir;
    dir.put("usr/share/flightwire/sounds/fejh.aif", "installed aif");
    dir.put("usr/share/flightwire/sounds/beep.wav", "installed beep");
    dir.put("usr/share/flightwire/sounds/click.wav", "installed click");
    std::filesystem::create_directories(dir.path() / "usr/bin");
    dir.put("build/src/gui/flightwire", "");

    // The data folder is found as ../share/flightwire beside the bin folder; a build tree with no
    // such folder gives an empty string.
    const std::string data = InstalledDataFolder(dir.str() + "/usr/bin");
    EXPECT_TRUE(std::filesystem::path(data) == dir.path() / "usr/share/flightwire") << data;  // either separator
    EXPECT_EQ(InstalledDataFolder(dir.str() + "/build/src/gui"), "");

    dir.put("user/beep.wav", "the user's own beep");
    dir.put("user/click.wav", "");  // a download that failed half-way
    auto copied = CopyMissingFiles(data + "/sounds", dir.str() + "/user");
    // The copy order is not part of the contract, so the names are sorted before comparing.
    std::sort(copied.begin(), copied.end());
    // beep.wav is kept because it has content, while the empty click.wav counts as missing and is
    // replaced.
    EXPECT_EQ(copied, (std::vector<std::string>{"click.wav", "fejh.aif"}));
    auto read = [&](const char* name) {
        std::ifstream in(dir.path() / "user" / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read("beep.wav"), "the user's own beep");
    EXPECT_EQ(read("click.wav"), "installed click");
    EXPECT_EQ(read("fejh.aif"), "installed aif");
    // A second run finds nothing to copy, so seeding at every start changes nothing once it is
    // done.
    EXPECT_TRUE(CopyMissingFiles(data + "/sounds", dir.str() + "/user").empty());
}

}  // namespace
}  // namespace fw::config
