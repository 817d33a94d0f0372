#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/native/user_folders.h"

namespace fw::platform {

UserFolders HostUserFolders() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    const std::string h = home;
    return {h + "/.config", h + "/.local/share"};
}

bool FolderWritable(const std::string& folder) {
    return !folder.empty() && access(folder.c_str(), W_OK) == 0;
}

std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string{} : self.parent_path().string();
}

}  // namespace fw::platform
