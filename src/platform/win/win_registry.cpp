/*
 * Reads a string value from the 32-bit registry view. The key is opened for query only, and the
 * value is read again while its reported size grows. The text is then cut at its first NUL and
 * expanded when it is REG_EXPAND_SZ. Any failure or non-text type gives nullopt.
 */
#include "platform/win/win_registry.h"

#include <windows.h>

#include <vector>

#include "platform/win/win_text.h"

namespace fw::platform {
namespace {

HKEY RootKey(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot:
            return HKEY_CLASSES_ROOT;
        case RegistryRoot::CurrentUser:
            return HKEY_CURRENT_USER;
        case RegistryRoot::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RegistryRoot::Users:
            return HKEY_USERS;
    }
    // This is reached only for a value outside the enum.
    return HKEY_LOCAL_MACHINE;
}

// "%SystemDrive%\FS2002" as the environment has it.
std::wstring Expand(const std::wstring& text) {
    const DWORD n = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (n == 0) return text;
    std::wstring out(n, L'\0');
    if (ExpandEnvironmentStringsW(text.c_str(), out.data(), n) == 0) return text;
    // n counts the terminating NUL, which the result must not keep.
    out.resize(n - 1);
    return out;
}

}  // namespace

std::optional<std::string> WinRegistry::readText(RegistryRoot root, const std::string& keyPath,
                                                 const std::string& valueName) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(RootKey(root), win::Wide(keyPath).c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) !=
        ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring name = win::Wide(valueName);
    DWORD type = 0;
    DWORD size = 0;
    // A call with no buffer reports the size in bytes; a missing value fails here and skips the
    // loop.
    LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    std::vector<wchar_t> data;
    // The value may grow between the two calls: ask again with the size it reports.
    while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
        // One wide character more than reported leaves room for a terminator. On ERROR_MORE_DATA,
        // size holds the new length and the loop asks again.
        data.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        if (rc == ERROR_SUCCESS) break;
    }
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    // The text up to its terminating NUL (which a careless writer may have left out).
    std::wstring text(data.data(), size / sizeof(wchar_t));
    if (const auto nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    if (type == REG_EXPAND_SZ) text = Expand(text);
    return win::Narrow(text);
}

}  // namespace fw::platform
