// The configuration of the build as the program starts.
#include "shell/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "temp_dir.h"

namespace fw::config {
namespace {

TEST(ConfigTest, TheFileThenTheEnvironmentOverrideTheDefaults) {
    Config cfg;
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
    EXPECT_EQ(cfg.programFolder, "/opt/flw");
    EXPECT_EQ(cfg.weatherBase, defaultWeather);
    EXPECT_FALSE(cfg.timeDistanceBase.empty());

    std::map<std::string, std::string> env = {{"FLW_SERVER_BASE", "http://127.0.0.1:7000"},
                                              {"FLW_BOXOFFICE_BASE", "http://127.0.0.1:7000/bo"},
                                              {"FLW_WEATHER_BASE", ""}};
    ApplyEnvironment(cfg, [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(cfg.serverBase, "http://127.0.0.1:7000");
    EXPECT_EQ(cfg.boxOfficeBase, "http://127.0.0.1:7000/bo");
    EXPECT_EQ(cfg.weatherBase, defaultWeather);
}

TEST(ConfigTest, TheProgramFolderIsTheExecutablesWhenWritableElseTheUsersDataFolder) {
    test::TempDir dir;
    const std::string exe = dir.str() + "/bin";
    std::filesystem::create_directories(exe);
    EXPECT_EQ(ProgramFolder(exe, dir.str() + "/home"), exe);
    EXPECT_EQ(ProgramFolder("/nonexistent/bin", dir.str() + "/home"), dir.str() + "/home/.local/share/Flightwire");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "home/.local/share/Flightwire"));
}

}  // namespace
}  // namespace fw::config
