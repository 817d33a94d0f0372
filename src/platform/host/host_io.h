#pragma once
// What the host's files service needs from the operating system, one implementation per host:
// host_io_posix.cpp on Linux, platform/win/host_io_win.cpp on Windows. Logic names and paths are
// Windows-1252 bytes; host paths are std::filesystem paths (UTF-16 on Windows).
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/files.h"

namespace fw::platform::hostio {

// The host path of a logic name or path.
std::filesystem::path ToHost(const std::string& bytes);
// A host name or path as the logic's bytes.
std::string ToLogic(const std::filesystem::path& path);

// A host path as text for messages and the media player: "." and ".." resolved, the host's
// separators, a UNC root kept whole.
std::string NormalText(const std::filesystem::path& path);

// The root a logic path starts with, as a host path, and the number of bytes it takes; 0 bytes
// for a relative path. Linux: "/" or "\". Windows: "C:\", "C:", "\\server\share\" and "\".
struct Root {
    std::filesystem::path path;
    std::size_t length = 0;
};
Root RootOf(const std::string& path);

// The last write time of a file or folder at the file system's full precision (a listing read
// and a file added within the same second must not look the same), or nothing.
std::optional<std::int64_t> LastWrite(const std::filesystem::path& path);

// A regular file's size and last write time (nanoseconds since the epoch, at the file system's
// precision) in one look; nothing for a folder or a missing file.
std::optional<FileStamp> StampOfFile(const std::filesystem::path& path);

// The whole file into bytes in as few system calls as the host needs, reusing the storage bytes
// had (it is not filled first); false (bytes empty) when it cannot be opened or read, or is no
// regular file. With stamp, also the file's stamp as it was opened (before its bytes were read).
bool ReadWhole(const std::filesystem::path& path, std::string& bytes, FileStamp* stamp = nullptr);

// Copies a file over another (or to a new one). The standard library's copy of MinGW takes every
// two files for one (its file identities are zero), hence the host's own call there.
bool CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// The local civil time of a moment (the C library's thread-safe variant of localtime).
std::tm LocalTime(std::time_t t);

}  // namespace fw::platform::hostio
