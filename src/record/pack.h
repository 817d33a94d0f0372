#pragma once
// The files of a recording as they lie on disk. While a flight is recorded nothing is compressed:
// each changed flight file is appended to one file, the pack ("files/flights.raw"), and the
// timeline names it as "files/flights.raw@OFFSET+LENGTH" (bytes OFFSET to OFFSET+LENGTH); plan
// files and settings are plain files. After the flight (or, for a flight a crash left raw, at the
// next Start) the pack is compressed to "files/flights.raw.gz" and each plan file to NAME.gz, the
// raw files then removed. Readers take a recording in either state.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw::record {

inline constexpr const char* kFlightPack = "files/flights.raw";

// A file named by a timeline: a whole file, or a slice of one ("PATH@OFFSET+LENGTH").
struct FileRef {
    std::string path;
    bool slice = false;
    std::uint64_t offset = 0, length = 0;
};
FileRef ParseFileRef(const std::string& arg);
std::string SliceRef(const std::string& path, std::uint64_t offset, std::uint64_t length);

// Reads the files a timeline names, relative to its folder: a whole file (".gz" read uncompressed),
// or a slice of a pack, raw or, when the raw pack is gone, of its ".gz" (decompressed once, kept).
class RecordingReader {
public:
    std::optional<std::string> read(const std::string& folder, const std::string& arg);

private:
    std::string packPath_;
    std::optional<std::string> pack_;
};

// Compresses a flight folder's raw files (the pack, the plan files) and removes them once their
// ".gz" is whole on disk. Ends early when `stopping` is set, leaving what is not done raw.
void CompressFlight(const std::string& folder, const std::atomic<bool>& stopping);
// The flight folders of a logbook that hold raw files still to compress.
std::vector<std::string> UncompressedFlights(const std::string& logbookFolder);

}  // namespace fw::record
