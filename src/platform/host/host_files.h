#pragma once
// Files and folders of the host for the logic's "\"-separated paths. Every part of a path is
// matched without regard to case, as on the simulator's file system: an exact match first, then
// a scan of the folder. Names are the logic's bytes (Windows-1252); the host's own conversions,
// roots and time stamps come from host_io.h.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace fw::platform {

class HostFiles : public Files {
public:
    bool exists(const std::string& path) const override;
    std::optional<std::string> readAll(const std::string& path) const override;
    bool readInto(const std::string& path, std::string& bytes) const override;
    bool readIntoStamped(const std::string& path, std::string& bytes, std::optional<FileStamp>& stamp) const override;
    bool writeAll(const std::string& path, const std::string& bytes) override;
    // The target is looked for once; the temporary file goes beside it under its host name.
    bool writeReplacing(const std::string& path, const std::string& bytes) override;
    bool copy(const std::string& from, const std::string& to) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    std::optional<std::int64_t> length(const std::string& path) const override;
    std::optional<FileStamp> stamp(const std::string& path) const override;
    std::vector<std::string> subfolders(const std::string& folder) const override;
    std::vector<std::string> filesIn(const std::string& folder) const override;
    std::string hostPath(const std::string& path) const override;

    // The existing host entry a logic path names, or nothing when a part of it is missing.
    static std::optional<std::filesystem::path> Resolve(const std::string& path);
    // The host path to create a file at: the folder resolved (it must exist), the last part an
    // existing entry of any case or else the name as given.
    static std::optional<std::filesystem::path> ResolveForWrite(const std::string& path);

private:
    // The host paths of an existing file and of where it is to go; nothing (and the reason in
    // lastError) when either cannot be found.
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> fileAndTarget(const std::string& from,
                                                                                         const std::string& to);
    std::optional<std::filesystem::path> resolveCached(const std::string& path) const;
    struct Missing {
        std::filesystem::path folder;  // the folder that would hold it
        std::int64_t stamp;
    };
    mutable std::unordered_map<std::string, std::filesystem::path> resolved_;
    mutable std::unordered_map<std::string, Missing> missing_;
    struct Listing {
        std::int64_t stamp;
        std::vector<std::string> names;
    };
    std::vector<std::string> list(const std::string& folder, bool folders) const;
    mutable std::unordered_map<std::string, Listing> listed_;
};

}  // namespace fw::platform
