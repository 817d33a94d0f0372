#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/shared_bytes.h"

namespace fw::platform {

// What tells one version of a file from the next without reading it: its size and the time of its
// last change (nanoseconds since the epoch).
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Files and folders. Paths are as the logic builds them: a folder (as the registry or the program
// folder gives it) followed by "\"-separated parts. The service maps them to the host: "\" becomes
// "/" and each part is matched without regard to case, as on the simulator's file system.
class Files {
public:
    virtual ~Files() = default;
    virtual bool exists(const std::string& path) const = 0;
    // The whole file as bytes, or nothing when it cannot be opened or read.
    virtual std::optional<std::string> readAll(const std::string& path) const = 0;
    // The whole file into bytes, whose storage is kept for the next read; false (bytes empty) when
    // it cannot be opened or read.
    virtual bool readInto(const std::string& path, std::string& bytes) const {
        auto all = readAll(path);
        if (!all) {
            bytes.clear();
            return false;
        }
        bytes.assign(*all);
        return true;
    }
    // readInto, and the file's stamp as it was opened for the read (nothing when the service cannot
    // tell): a stamp that is still the same later says the bytes read are still the file's.
    virtual bool readIntoStamped(const std::string& path, std::string& bytes, std::optional<FileStamp>& stamp) const {
        stamp.reset();
        return readInto(path, bytes);
    }
    // The whole file as bytes shared by reference count, read (through readIntoStamped) into storage
    // used again once nothing holds it; nothing when it cannot be opened or read. Bytes equal to this
    // path's last shared read come back as that very buffer, other bytes as a buffer marked as
    // differing from it: holders of both tell them apart without comparing (SameBytes). One thread.
    virtual std::optional<SharedBytes> readShared(const std::string& path) const {
        SharedRead& last = sharedRead(path);
        auto bytes = sharedPool_.fill([&](std::string& into) { return readIntoStamped(path, into, last.stamp); },
                                      last.bytes);
        last.bytes = bytes ? *bytes : SharedBytes();
        if (!bytes) last.stamp.reset();
        return bytes;
    }
    // The file read shared again moments after its last shared read (the flight file after its plan,
    // within one tick): while its size and time of change are as that read found them, that read's
    // buffer comes back and the file is not read again; else as readShared. A save that left both as
    // they were (within the file system's resolution of time) is seen at the next readShared.
    virtual std::optional<SharedBytes> readSharedAgain(const std::string& path) const {
        SharedRead& last = sharedRead(path);
        if (last.stamp && !last.bytes.empty() && stamp(path) == last.stamp) return last.bytes;
        return readShared(path);
    }
    // Writes bytes to a new file (replacing one that is there). False on failure.
    virtual bool writeAll(const std::string& path, const std::string& bytes) = 0;
    virtual bool copy(const std::string& from, const std::string& to) = 0;  // overwrites
    // Renames a file within its folder, replacing the target in one step. False on failure.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Why the last write, copy, rename or remove failed, in the system's words ("Permission
    // denied", "No space left on device"); empty after a success.
    const std::string& lastError() const { return error_; }
    virtual std::optional<std::int64_t> length(const std::string& path) const = 0;
    // The file's stamp; nothing when it is missing or the service cannot tell, and then a caller
    // that keeps what it read reads the file again.
    virtual std::optional<FileStamp> stamp(const std::string& path) const {
        (void)path;
        return std::nullopt;
    }
    virtual std::vector<std::string> subfolders(const std::string& folder) const = 0;  // names only
    virtual std::vector<std::string> filesIn(const std::string& folder) const = 0;     // names only
    // The host path that a logic path resolves to (for the media player and messages).
    virtual std::string hostPath(const std::string& path) const = 0;

    // Writes bytes under a temporary name in the same folder and renames that over the target: the
    // target holds its old bytes or all of the new ones, never a short file, whatever interrupts
    // the write. The temporary file is removed when anything fails.
    virtual bool writeReplacing(const std::string& path, const std::string& bytes) {
        const std::string temp = path + ".part";
        if (writeAll(temp, bytes) && rename(temp, path)) return true;
        std::string why = error_;
        remove(temp);
        error_ = std::move(why);
        return false;
    }

protected:
    std::string error_;  // set by the implementations

private:
    struct SharedRead {
        std::string path;
        SharedBytes bytes;                // as last read shared
        std::optional<FileStamp> stamp;  // the file's stamp at that read
    };
    // This path's last shared read, or a new empty one.
    SharedRead& sharedRead(const std::string& path) const {
        for (SharedRead& r : sharedReads_)
            if (r.path == path) return r;
        if (sharedReads_.size() == kSharedPathsKept) sharedReads_.erase(sharedReads_.begin());
        return sharedReads_.emplace_back(SharedRead{path, {}, std::nullopt});
    }
    static constexpr std::size_t kSharedPathsKept = 4;  // the flight file's path, and any it had before
    mutable std::vector<SharedRead> sharedReads_;
    mutable SharedBytesPool sharedPool_;
};

}  // namespace fw::platform
