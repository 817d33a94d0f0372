// The configuration of the build as the program starts.
#include "shell/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "temp_dir.h"

namespace fw::config {
namespace {

// A fresh Config supplies the defaults. The file text is applied first, then the environment, so a
// variable beats a file line. The text shows that keys match in any case, that both CR LF and LF
// end a line, that comments, unknown keys and lines without "=" are skipped, and that an empty
// value keeps the default.
TEST(ConfigTest, TheFileThenTheEnvironmentOverrideTheDefaults) {
    Config cfg;
    // The default is kept so both passes can be checked against it.
    const std::string defaultWeather = cfg.weatherBase;
    ApplyConfigText(cfg,
                    "# stand-in on another port\r\n"
                    "server_base = https://example.test:8443/\r\n"
                    "MAP_BASE=http://127.0.0.1:9000/map\n"
                    "timedist_base=\n"  // empty: the default stays
                    "unknown=1\n"
                    "no equals sign\n"
                    "program_dir=/opt/flw/\n");
    EXPECT_EQ(cfg.serverBase, "https://example.test:8443");
    EXPECT_EQ(cfg.mapBase, "http://127.0.0.1:9000/map");
    // program_dir sets programFolder, also without its trailing slash.
    EXPECT_EQ(cfg.programFolder, "/opt/flw");
    EXPECT_EQ(cfg.weatherBase, defaultWeather);
    EXPECT_FALSE(cfg.timeDistanceBase.empty());

    std::map<std::string, std::string> env = {{"FLW_SERVER_BASE", "http://127.0.0.1:7000"},
                                              {"FLW_BOXOFFICE_BASE", "http://127.0.0.1:7000/bo"},
                                              {"FLW_WEATHER_BASE", ""}};
    // The environment is read through a lookup that returns nullptr for an unset name, so no real
    // variables are touched.
    ApplyEnvironment(cfg, [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(cfg.serverBase, "http://127.0.0.1:7000");
    EXPECT_EQ(cfg.boxOfficeBase, "http://127.0.0.1:7000/bo");
    // An empty variable leaves the value as it was, just like an empty file value.
    EXPECT_EQ(cfg.weatherBase, defaultWeather);
}

TEST(ConfigTest, TheProgramFolderIsTheExecutablesWhenWritableElseTheUsersDataFolder) {
    test::TempDir dir;
    const std::string exe = dir.str() + "/bin";
    std::filesystem::create_directories(exe);
    const std::string data = dir.str() + "/data";
    // An existing executable folder is returned as it stands.
    EXPECT_EQ(ProgramFolder(exe, data), exe);
    // An executable folder that does not exist falls back to a Flightwire folder inside the user's
    // data folder, and that folder is created.
    EXPECT_EQ(ProgramFolder("/nonexistent/bin", data), (std::filesystem::path(data) / "Flightwire").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data/Flightwire"));
    // Without a per-user folder nothing is made below the current folder.
    EXPECT_EQ(ProgramFolder("/nonexistent/bin", ""), "/nonexistent/bin");
}

}  // namespace
}  // namespace fw::config
