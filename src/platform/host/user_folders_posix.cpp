#include <unistd.h>

#include <cstdlib>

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

}  // namespace fw::platform
