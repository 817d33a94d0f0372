#include "platform/host/host_files.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/text.h"

namespace fw::platform {
namespace fs = std::filesystem;
namespace {

struct Split {
    bool absolute = false;
    std::vector<std::string> parts;
};

// "\" and "/" both separate; empty parts and "." are dropped.
Split SplitPath(const std::string& path) {
    Split s;
    s.absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
    std::string part;
    auto flush = [&] {
        if (!part.empty() && part != ".") s.parts.push_back(part);
        part.clear();
    };
    for (char c : path) {
        if (c == '/' || c == '\\')
            flush();
        else
            part += c;
    }
    flush();
    return s;
}

// The entry of folder whose name equals part without regard to case: the exact name when it is
// there, else the first of the sorted names that matches.
std::optional<fs::path> Child(const fs::path& folder, const std::string& part) {
    std::error_code ec;
    fs::path exact = folder / part;
    if (part == ".." || fs::symlink_status(exact, ec).type() != fs::file_type::not_found) {
        if (!ec) return exact;
    }
    const std::string wanted = text::UCase(part);
    std::optional<std::string> best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (text::UCase(name) == wanted && (!best || name < *best)) best = name;
    }
    if (!best) return std::nullopt;
    return folder / *best;
}

std::optional<fs::path> Walk(const Split& s, std::size_t count) {
    fs::path at = s.absolute ? fs::path("/") : fs::path(".");
    // Most paths are spelt as they are on disk: one look settles them.
    if (count == s.parts.size() && count > 0) {
        fs::path direct = at;
        for (const auto& part : s.parts) direct /= part;
        std::error_code ec;
        if (fs::symlink_status(direct, ec).type() != fs::file_type::not_found && !ec) return direct;
    }
    for (std::size_t i = 0; i < count; ++i) {
        auto next = Child(at, s.parts[i]);
        if (!next) return std::nullopt;
        at = *next;
    }
    return at;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::vector<std::string> ListNow(const std::optional<fs::path>& dir, bool folders) {
    std::vector<std::string> out;
    if (!dir) return out;
    std::error_code ec;
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        bool isDir = it->is_directory(ec2);
        if (ec2) continue;
        if (isDir == folders && (folders || it->is_regular_file(ec2))) out.push_back(it->path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::optional<fs::path> HostFiles::Resolve(const std::string& path) {
    Split s = SplitPath(path);
    if (s.parts.empty() && !s.absolute) return std::nullopt;
    return Walk(s, s.parts.size());
}

std::optional<fs::path> HostFiles::ResolveForWrite(const std::string& path) {
    Split s = SplitPath(path);
    if (s.parts.empty()) return std::nullopt;
    auto folder = Walk(s, s.parts.size() - 1);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec)) return std::nullopt;
    if (auto existing = Child(*folder, s.parts.back())) return existing;
    return *folder / s.parts.back();
}

bool HostFiles::exists(const std::string& path) const {
    return resolveCached(path).has_value();
}

std::optional<fs::path> HostFiles::resolveCached(const std::string& path) const {
    // The flight file and its plan are looked for every few seconds: remember where each logical
    // path led (checked again with one look at the file system), and where a path led nowhere
    // (valid while the folder that would hold it is unchanged).
    std::error_code ec;
    if (auto it = resolved_.find(path); it != resolved_.end()) {
        if (fs::symlink_status(it->second, ec).type() != fs::file_type::not_found && !ec) return it->second;
        resolved_.erase(it);
    }
    if (auto it = missing_.find(path); it != missing_.end()) {
        const auto stamp = fs::last_write_time(it->second.folder, ec);
        if (!ec && stamp == it->second.stamp) return std::nullopt;
        missing_.erase(it);
    }
    if (resolved_.size() > 256) resolved_.clear();
    if (missing_.size() > 256) missing_.clear();
    auto p = Resolve(path);
    if (p) {
        resolved_[path] = *p;
        return p;
    }
    const Split s = SplitPath(path);
    if (!s.parts.empty()) {
        if (auto folder = Walk(s, s.parts.size() - 1)) {
            const auto stamp = fs::last_write_time(*folder, ec);
            if (!ec && fs::is_directory(*folder, ec)) missing_[path] = Missing{*folder, stamp};
        }
    }
    return std::nullopt;
}

namespace {

// The whole file in as few system calls as the C library needs (open, size, read, close); nothing
// when it cannot be opened or read (a folder, for instance).
#ifndef _WIN32
// open, fstat, read, close: the fewest calls there are for a whole file.
// Reads over what bytes held before (it keeps its storage and is not filled first).
bool ReadFile(const fs::path& p, std::string& bytes) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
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
    // Room for the file as it is now and a little growth; a file that grew more is read on. The
    // storage of the previous read serves again.
    bytes.resize(std::max(bytes.capacity(), static_cast<std::size_t>(st.st_size) + 4096));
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
        if (size == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    ::close(fd);
    bytes.resize(size);
    return true;
}
#else
bool ReadFile(const fs::path& p, std::string& bytes) {
    bytes.clear();
    std::ifstream in(p, std::ios::binary);
    if (!in || !IsFile(p)) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    return true;
}
#endif

}  // namespace

std::optional<std::string> HostFiles::readAll(const std::string& path) const {
    std::string bytes;
    if (!readInto(path, bytes)) return std::nullopt;
    return bytes;
}

bool HostFiles::readInto(const std::string& path, std::string& bytes) const {
    // The flight file is read every few seconds: where it was found last time is tried first.
    if (auto it = resolved_.find(path); it != resolved_.end()) {
        if (ReadFile(it->second, bytes)) return true;
        resolved_.erase(it);
    }
    auto p = resolveCached(path);
    if (!p) {
        bytes.clear();
        return false;
    }
    return ReadFile(*p, bytes);
}

bool HostFiles::writeAll(const std::string& path, const std::string& bytes) {
    error_.clear();
    auto p = ResolveForWrite(path);
    if (!p) {
        error_ = std::generic_category().message(ENOENT);
        return false;
    }
    errno = 0;
    std::ofstream out(*p, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
    }
    if (out.fail()) {
        error_ = std::generic_category().message(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

std::optional<std::pair<fs::path, fs::path>> HostFiles::fileAndTarget(const std::string& from, const std::string& to) {
    error_.clear();
    auto src = Resolve(from);
    auto dst = ResolveForWrite(to);
    if (src && IsFile(*src) && dst) return std::pair{*src, *dst};
    error_ = std::generic_category().message(ENOENT);
    return std::nullopt;
}

bool HostFiles::copy(const std::string& from, const std::string& to) {
    const auto paths = fileAndTarget(from, to);
    if (!paths) return false;
    const auto& [src, dst] = *paths;
    std::error_code ec;
    if (fs::equivalent(src, dst, ec)) return true;  // a file copied onto itself stays as it is
    // Copied beside the target and renamed over it: a crash or a full disk never leaves a short
    // file (a module that the presence test would take as installed).
    fs::path temp = dst;
    temp += ".part";
    if (fs::copy_file(src, temp, fs::copy_options::overwrite_existing, ec) && !ec) {
        fs::rename(temp, dst, ec);
        if (!ec) return true;
    }
    error_ = ec.message();
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
}

bool HostFiles::rename(const std::string& from, const std::string& to) {
    const auto paths = fileAndTarget(from, to);
    if (!paths) return false;
    std::error_code ec;
    fs::rename(paths->first, paths->second, ec);
    if (!ec) return true;
    error_ = ec.message();
    return false;
}

bool HostFiles::remove(const std::string& path) {
    error_.clear();
    auto p = Resolve(path);
    if (!p || !IsFile(*p)) {
        error_ = std::generic_category().message(ENOENT);
        return false;
    }
    std::error_code ec;
    if (fs::remove(*p, ec) && !ec) return true;
    error_ = ec.message();
    return false;
}

std::optional<std::int64_t> HostFiles::length(const std::string& path) const {
    auto p = Resolve(path);
    if (!p || !IsFile(*p)) return std::nullopt;
    std::error_code ec;
    auto n = fs::file_size(*p, ec);
    if (ec) return std::nullopt;
    return static_cast<std::int64_t>(n);
}

std::vector<std::string> HostFiles::list(const std::string& folder, bool folders) const {
    // A folder's names are read again only when the folder has changed since (its time stamp).
    const auto dir = resolveCached(folder);
    if (!dir) return {};
    std::error_code ec;
    const auto stamp = fs::last_write_time(*dir, ec);
    const std::string key = dir->string() + (folders ? "/d" : "/f");
    if (auto it = listed_.find(key); !ec && it != listed_.end() && it->second.stamp == stamp) return it->second.names;
    auto names = ListNow(dir, folders);
    if (!ec) {
        if (listed_.size() > 256) listed_.clear();
        listed_[key] = Listing{stamp, names};
    }
    return names;
}

std::vector<std::string> HostFiles::subfolders(const std::string& folder) const {
    return list(folder, true);
}

std::vector<std::string> HostFiles::filesIn(const std::string& folder) const {
    return list(folder, false);
}

std::string HostFiles::hostPath(const std::string& path) const {
    if (auto p = Resolve(path)) return p->lexically_normal().string();
    if (auto p = ResolveForWrite(path)) return p->lexically_normal().string();
    // Nothing of it exists: the same path with host separators.
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

}  // namespace fw::platform
