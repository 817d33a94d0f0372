// The host's files on Windows: UTF-16 names, drive and UNC roots, time stamps in 100 ns steps.
#include <windows.h>

#include <algorithm>
#include <cctype>

#include "platform/host/host_io.h"
#include "platform/win/win_text.h"

namespace fw::platform::hostio {
namespace fs = std::filesystem;
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::size_t NextSeparator(const std::string& path, std::size_t from) {
    for (std::size_t i = from; i < path.size(); ++i)
        if (IsSeparator(path[i])) return i;
    return std::string::npos;
}

}  // namespace

fs::path ToHost(const std::string& bytes) {
    return fs::path(win::Wide(bytes));
}

std::string ToLogic(const fs::path& path) {
    return win::Narrow(path.native());
}

// The C++ library's lexically_normal folds a UNC root's two backslashes into one; the system's
// own (purely lexical) full-path call keeps it.
std::string NormalText(const fs::path& path) {
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return ToLogic(path);
    std::wstring out(n, L'\0');
    const DWORD got = GetFullPathNameW(path.c_str(), n, out.data(), nullptr);
    if (got == 0 || got >= n) return ToLogic(path);
    out.resize(got);
    return win::Narrow(out);
}

Root RootOf(const std::string& path) {
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        // "C:\..." from the drive's root; "C:..." from the drive's current folder.
        if (path.size() >= 3 && IsSeparator(path[2])) return {ToHost(path.substr(0, 2) + "\\"), 3};
        return {ToHost(path.substr(0, 2)), 2};
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // "\\server\share\...": the server and the share belong to the root.
        const std::size_t afterServer = NextSeparator(path, 2);
        if (afterServer != std::string::npos && afterServer > 2) {
            const std::size_t afterShare = NextSeparator(path, afterServer + 1);
            const std::size_t end = afterShare == std::string::npos ? path.size() : afterShare;
            if (end > afterServer + 1) {
                const std::string root = "\\\\" + path.substr(2, afterServer - 2) + "\\" +
                                         path.substr(afterServer + 1, end - afterServer - 1) + "\\";
                return {ToHost(root), afterShare == std::string::npos ? path.size() : afterShare + 1};
            }
        }
    }
    if (!path.empty() && IsSeparator(path[0])) return {fs::path(L"\\"), 1};
    return {};
}

std::optional<std::int64_t> LastWrite(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           static_cast<std::int64_t>(data.ftLastWriteTime.dwLowDateTime);
}

namespace {
FileStamp StampOf(DWORD sizeHigh, DWORD sizeLow, const FILETIME& lastWrite) {
    const auto size = (static_cast<std::int64_t>(sizeHigh) << 32) | sizeLow;
    const auto written = (static_cast<std::int64_t>(lastWrite.dwHighDateTime) << 32) | lastWrite.dwLowDateTime;
    constexpr std::int64_t kEpochIn100ns = 116444736000000000;  // 1601-01-01 to 1970-01-01
    return FileStamp{size, (written - kEpochIn100ns) * 100};
}
}  // namespace

std::optional<FileStamp> StampOfFile(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return StampOf(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

bool ReadWhole(const fs::path& path, std::string& bytes, FileStamp* stamp) {
    // Shared for writing and deleting: the simulator may be saving the file right now.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {  // also a folder
        bytes.clear();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info) || GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        bytes.clear();
        return false;
    }
    const FileStamp opened = StampOf(info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime);
    if (stamp != nullptr) *stamp = opened;
    // Room for the file as it is now and one byte more, which tells a file that grew since (it is
    // read on); the storage of the previous read serves again.
    const auto expected = static_cast<std::size_t>(opened.size);
    bytes.resize(expected + 1);
    std::size_t have = 0;
    while (true) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - have, 1u << 30));
        if (!ReadFile(file, bytes.data() + have, want, &got, nullptr)) {
            CloseHandle(file);
            bytes.clear();
            return false;
        }
        if (got == 0) break;
        have += got;
        if (expected > 0 && have >= expected && have < bytes.size()) break;  // short only at the end
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    CloseHandle(file);
    bytes.resize(have);
    return true;
}

bool CopyReplacing(const fs::path& from, const fs::path& to, std::error_code& ec) {
    if (CopyFileW(from.c_str(), to.c_str(), FALSE)) return true;
    ec = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return false;
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    localtime_s(&local, &t);
    return local;
}

}  // namespace fw::platform::hostio
