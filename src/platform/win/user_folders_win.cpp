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

std::string ExecutableFolder() {
    // Long paths grow the buffer until the whole name fits.
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string{} : win::Narrow(path.substr(0, slash));
}

}  // namespace fw::platform
