#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/host_io.h"

namespace fw::platform::hostio {
namespace fs = std::filesystem;

// Names on Linux are bytes: the logic's bytes are the host's.
fs::path ToHost(const std::string& bytes) {
    return fs::path(bytes);
}

std::string ToLogic(const fs::path& path) {
    return path.string();
}

std::string NormalText(const fs::path& path) {
    return path.lexically_normal().string();
}

Root RootOf(const std::string& path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return {fs::path("/"), 1};
    return {};
}

std::optional<std::int64_t> LastWrite(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

namespace {
FileStamp StampOf(const struct stat& st) {
    return FileStamp{static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
}  // namespace

std::optional<FileStamp> StampOfFile(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return StampOf(st);
}

// open, fstat, read, close: the fewest calls there are for a whole file.
bool ReadWhole(const fs::path& path, std::string& bytes, FileStamp* stamp) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        bytes.clear();
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        bytes.clear();
        return false;
    }
    if (stamp != nullptr) *stamp = StampOf(st);
    // Room for the file as it is now and one byte more, which tells a file that grew since (it is
    // read on). The storage of the previous read serves again; only bytes past what it held before
    // are filled first.
    const auto expected = static_cast<std::size_t>(st.st_size);
    bytes.resize(expected + 1);
    std::size_t size = 0;
    while (true) {
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
        // A regular file reads short only at its end: no further call is needed to see it. (A file
        // that gives no size, as the kernel's own files, is read until a read returns nothing.)
        if (expected > 0 && size >= expected && size < bytes.size()) break;
        if (size == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    ::close(fd);
    bytes.resize(size);
    return true;
}

bool CopyReplacing(const fs::path& from, const fs::path& to, std::error_code& ec) {
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

}  // namespace fw::platform::hostio
