#include "platform/host/host_files.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "common/text.h"
#include "platform/host/host_io.h"

namespace fw::platform {
namespace fs = std::filesystem;
namespace {

struct Split {
    std::filesystem::path root;  // empty for a relative path
    std::vector<std::string> parts;
};

// The host's root, then "\" and "/" both separate; empty parts and "." are dropped.
Split SplitPath(const std::string& path) {
    Split s;
    const hostio::Root root = hostio::RootOf(path);
    s.root = root.path;
    std::string part;
    auto flush = [&] {
        if (!part.empty() && part != ".") s.parts.push_back(part);
        part.clear();
    };
    for (char c : path.substr(root.length)) {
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
    fs::path exact = folder / hostio::ToHost(part);
    if (part == ".." || fs::symlink_status(exact, ec).type() != fs::file_type::not_found) {
        if (!ec) return exact;
    }
    const std::string wanted = text::UCase(part);
    std::optional<std::string> best;
    fs::path bestPath;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = hostio::ToLogic(it->path().filename());
        if (text::UCase(name) == wanted && (!best || name < *best)) {
            best = name;
            bestPath = it->path();
        }
    }
    if (!best) return std::nullopt;
    return bestPath;
}

std::optional<fs::path> Walk(const Split& s, std::size_t count) {
    fs::path at = s.root.empty() ? fs::path(".") : s.root;
    // Most paths are spelt as they are on disk: one look settles them.
    if (count == s.parts.size() && count > 0) {
        fs::path direct = at;
        for (const auto& part : s.parts) direct /= hostio::ToHost(part);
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
        if (isDir == folders && (folders || it->is_regular_file(ec2)))
            out.push_back(hostio::ToLogic(it->path().filename()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::optional<fs::path> HostFiles::Resolve(const std::string& path) {
    Split s = SplitPath(path);
    if (s.parts.empty() && s.root.empty()) return std::nullopt;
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
        const auto stamp = hostio::LastWrite(it->second.folder);
        if (stamp && *stamp == it->second.stamp) return std::nullopt;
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
            const auto stamp = hostio::LastWrite(*folder);
            if (stamp && fs::is_directory(*folder, ec)) missing_[path] = Missing{*folder, *stamp};
        }
    }
    return std::nullopt;
}

std::optional<std::string> HostFiles::readAll(const std::string& path) const {
    std::string bytes;
    if (!readInto(path, bytes)) return std::nullopt;
    return bytes;
}

bool HostFiles::readInto(const std::string& path, std::string& bytes) const {
    std::optional<FileStamp> stamp;
    return readIntoStamped(path, bytes, stamp);
}

bool HostFiles::readIntoStamped(const std::string& path, std::string& bytes, std::optional<FileStamp>& stamp) const {
    FileStamp opened;
    const auto read = [&](const fs::path& host) {
        if (!hostio::ReadWhole(host, bytes, &opened)) return false;
        stamp = opened;
        return true;
    };
    stamp.reset();
    // The flight file is read every few seconds: where it was found last time is tried first.
    if (auto it = resolved_.find(path); it != resolved_.end()) {
        if (read(it->second)) return true;
        resolved_.erase(it);
    }
    auto p = resolveCached(path);
    if (!p) {
        bytes.clear();
        return false;
    }
    return read(*p);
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

bool HostFiles::writeReplacing(const std::string& path, const std::string& bytes) {
    error_.clear();
    const auto target = ResolveForWrite(path);
    if (!target) {
        error_ = std::generic_category().message(ENOENT);
        return false;
    }
    fs::path temp = *target;
    temp += ".part";
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
    }
    std::error_code ec;
    if (out.fail()) {
        error_ = std::generic_category().message(errno != 0 ? errno : EIO);
    } else {
        fs::rename(temp, *target, ec);
        if (!ec) return true;
        error_ = ec.message();
    }
    fs::remove(temp, ec);
    return false;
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
    if (hostio::CopyReplacing(src, temp, ec)) {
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

std::optional<FileStamp> HostFiles::stamp(const std::string& path) const {
    // Where the path led last time, with one look; else resolved again.
    if (auto it = resolved_.find(path); it != resolved_.end()) {
        if (auto s = hostio::StampOfFile(it->second)) return s;
        resolved_.erase(it);
    }
    const auto p = resolveCached(path);
    if (!p) return std::nullopt;
    return hostio::StampOfFile(*p);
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
    // Where the folder was found last time is looked at once, for its time stamp.
    std::optional<fs::path> dir;
    std::optional<std::int64_t> stamp;
    if (auto it = resolved_.find(folder); it != resolved_.end()) {
        stamp = hostio::LastWrite(it->second);
        if (stamp) dir = it->second;
    }
    if (!dir) {
        dir = resolveCached(folder);
        if (!dir) return {};
        stamp = hostio::LastWrite(*dir);
    }
    const std::string key = hostio::ToLogic(*dir) + (folders ? "/d" : "/f");
    if (auto it = listed_.find(key); stamp && it != listed_.end() && it->second.stamp == *stamp)
        return it->second.names;
    auto names = ListNow(dir, folders);
    if (stamp) {
        if (listed_.size() > 256) listed_.clear();
        listed_[key] = Listing{*stamp, names};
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
    if (auto p = Resolve(path)) return hostio::NormalText(*p);
    if (auto p = ResolveForWrite(path)) return hostio::NormalText(*p);
    // Nothing of it exists: the same path with host separators.
    std::string out = path;
    for (char& c : out)
        if (c == '\\' || c == '/') c = static_cast<char>(fs::path::preferred_separator);
    return out;
}

}  // namespace fw::platform
