// The user's runtime folder and the display's name, which together name the single-copy lock.
#include "platform/host/runtime_folder.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <map>

#include "temp_dir.h"

namespace fw::platform {
namespace {

GetEnv Env(const std::map<std::string, std::string>& vars) {
    return [vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

#ifdef _WIN32
// Named pipes need no folder: the per-user local application data folder only names them.
TEST(RuntimeFolderTest, TheUsersLocalApplicationDataFolder) {
    EXPECT_EQ(RuntimeFolder(Env({{"LOCALAPPDATA", "C:\\Users\\pilot\\AppData\\Local"}})),
              "C:\\Users\\pilot\\AppData\\Local\\Flightwire");
    EXPECT_EQ(RuntimeFolder(Env({})), "");
}
#else
TEST(RuntimeFolderTest, TheUsersPrivateRuntimeFolderElseAPrivateFallbackNeverTmpdir) {
    test::TempDir dir;
    const std::string xdg = dir.str() + "/run-user";
    ASSERT_EQ(mkdir(xdg.c_str(), S_IRWXU), 0);
    const std::string fallback = dir.str() + "/flightwire-" + std::to_string(getuid());

    EXPECT_EQ(RuntimeFolder(Env({{"XDG_RUNTIME_DIR", xdg}, {"TMPDIR", "/elsewhere"}}), dir.str()), xdg);

    // Unset, missing or open to others: the fallback, made private; TMPDIR does not move it.
    chmod(xdg.c_str(), 0755);
    for (const auto& env : {Env({}), Env({{"XDG_RUNTIME_DIR", dir.str() + "/missing"}}),
                            Env({{"XDG_RUNTIME_DIR", xdg}, {"TMPDIR", xdg}})}) {
        EXPECT_EQ(RuntimeFolder(env, dir.str()), fallback);
        struct stat st {};
        ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }

    // A fallback that others may enter, or a link in its place, is not used.
    chmod(fallback.c_str(), 0777);
    EXPECT_EQ(RuntimeFolder(Env({}), dir.str()), "");
    rmdir(fallback.c_str());
    ASSERT_EQ(symlink(xdg.c_str(), fallback.c_str()), 0);
    EXPECT_EQ(RuntimeFolder(Env({}), dir.str()), "");
}
#endif

TEST(RuntimeFolderTest, TheDisplaysNameHoldsThePlatformAndItsDisplay) {
    struct Case {
        const char* platform;
        std::map<std::string, std::string> env;
        const char* key;
    };
    const Case cases[] = {
        {"xcb", {{"DISPLAY", ":0"}}, "xcb-0"},
        {"xcb", {{"DISPLAY", ":0.0"}}, "xcb-0"},
        {"xcb", {{"DISPLAY", ":91"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "xcb-91"},
        {"xcb", {{"DISPLAY", "localhost:10.0"}}, "xcb-localhost-10"},
        {"wayland", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, "wayland-wayland-1"},
        {"wayland", {{"WAYLAND_DISPLAY", "/run/user/1000/wayland-0"}}, "wayland-wayland-0"},
        {"offscreen", {{"DISPLAY", ":0"}}, "offscreen"},
        {"xcb", {{"DISPLAY", ":0/../x"}}, "xcb-x"},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayKey(c.platform, Env(c.env)), c.key) << c.platform;
}

}  // namespace
}  // namespace fw::platform
