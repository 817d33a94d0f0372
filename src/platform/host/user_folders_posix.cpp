/*
 * Reads the Linux user folders from HOME and XDG_DATA_HOME, checks whether a folder can be
 * written, and finds the executable's folder through /proc/self/exe.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/native/user_folders.h"

namespace fw::platform {

UserFolders HostUserFolders() {
    UserFolders f;
    const char* home = std::getenv("HOME");
    // Without HOME both stay empty, though an absolute XDG_DATA_HOME still sets data.
    if (home && *home) f = {std::string(home) + "/.config", std::string(home) + "/.local/share"};
    // The data folder the desktop names, when it names an absolute one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') f.data = xdg;
    return f;
}

bool FolderWritable(const std::string& folder) {
    // access checks against the process's real user ID.
    return !folder.empty() && access(folder.c_str(), W_OK) == 0;
}

std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string{} : self.parent_path().string();
}

}  // namespace fw::platform
