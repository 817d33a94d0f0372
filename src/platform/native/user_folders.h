#pragma once
// Where the program keeps its files for the user, from the host's conventions: on Linux
// ~/.config and $XDG_DATA_HOME (when absolute) or ~/.local/share; on Windows the roaming and the
// local application data folders.
#include <string>

namespace fw::platform {

struct UserFolders {
    std::string config;  // "" when the host names none (no HOME, say)
    std::string data;
};

UserFolders HostUserFolders();

// Whether files can be created in the folder (a portable copy of the program may keep its sound
// files beside the executable; an installed one may not).
bool FolderWritable(const std::string& folder);

// The folder of the running program's executable; "" when the host cannot tell.
std::string ExecutableFolder();

}  // namespace fw::platform
