#include <shlobj.h>
#include <windows.h>

#include "platform/native/user_folders.h"
#include "platform/win/win_text.h"

namespace fw::platform {
namespace {

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string out;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) out = win::Narrow(path);
    CoTaskMemFree(path);
    return out;
}

}  // namespace

UserFolders HostUserFolders() {
    return {KnownFolder(FOLDERID_RoamingAppData), KnownFolder(FOLDERID_LocalAppData)};
}

// The folder's attributes say little (a read-only flag on a folder means nothing to Windows): a
// file is created there and removed again.
bool FolderWritable(const std::string& folder) {
    if (folder.empty()) return false;
    const std::wstring probe = win::Wide(folder) + L"\\flightwire-write-probe.tmp";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    return true;
}

}  // namespace fw::platform
