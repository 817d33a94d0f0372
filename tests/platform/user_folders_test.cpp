// The per-user folders come from the host's conventions.
#include "platform/native/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "temp_dir.h"

namespace fw::platform {
namespace {

#ifdef _WIN32
TEST(UserFoldersTest, AreTheRoamingAndLocalApplicationDataFolders) {
    const UserFolders f = HostUserFolders();
    ASSERT_FALSE(f.config.empty());
    ASSERT_FALSE(f.data.empty());
    EXPECT_TRUE(std::filesystem::is_directory(f.config)) << f.config;
    EXPECT_TRUE(std::filesystem::is_directory(f.data)) << f.data;
    EXPECT_NE(f.config, f.data);
}
#else
TEST(UserFoldersTest, AreBelowTheHomeFolderAndNoneWithoutOne) {
    const char* old = std::getenv("HOME");
    const std::string saved = old ? old : "";
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(HostUserFolders().config, "/home/pilot/.config");
    EXPECT_EQ(HostUserFolders().data, "/home/pilot/.local/share");
    // The desktop's data folder counts only when it is an absolute path.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(HostUserFolders().data, "/data");
    EXPECT_EQ(HostUserFolders().config, "/home/pilot/.config");
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(HostUserFolders().data, "/home/pilot/.local/share");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_TRUE(HostUserFolders().config.empty());
    EXPECT_TRUE(HostUserFolders().data.empty());
    if (old) setenv("HOME", saved.c_str(), 1);
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}
#endif

TEST(UserFoldersTest, AFolderIsWritableWhenAFileCanBeMadeThere) {
    test::TempDir dir;
    EXPECT_TRUE(FolderWritable(dir.str()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // the probe leaves nothing behind
    EXPECT_FALSE(FolderWritable(dir.str() + "/missing"));
    EXPECT_FALSE(FolderWritable(""));
}

// The replay tool reads the configuration file beside its executable.
TEST(UserFoldersTest, TheExecutablesFolderHoldsThisTestProgram) {
#ifdef _WIN32
    const char* self = "platform_host_tests.exe";
#else
    const char* self = "platform_host_tests";
#endif
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folder) / self)) << folder;
}

}  // namespace
}  // namespace fw::platform
