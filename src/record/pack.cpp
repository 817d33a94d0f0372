/*
 * Maps the file references a timeline holds onto bytes on disk, and turns a finished flight's raw
 * files into gzip files. ParseFileRef and SliceRef read and write the "PATH@OFFSET+LENGTH" form.
 * RecordingReader::read resolves a reference against a flight folder: it takes the slice from the
 * raw pack while it still holds it, otherwise from the decompressed ".gz", kept for later slices.
 * RawFiles decides what counts as raw, CompressFlight gzips those files one by one, and
 * UncompressedFlights finds folders that still have any.
 */
#include "record/pack.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/native/durable.h"
#include "record/gz.h"

namespace fw::record {

namespace fs = std::filesystem;

namespace {

bool AllDigits(const std::string& s) {
    // At most 18 digits, so std::stoull in ParseFileRef cannot overflow a 64-bit value.
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Bytes [offset, offset + length) of a file; nothing when it cannot be opened or is shorter.
std::optional<std::string> ReadSlice(const std::string& path, std::uint64_t offset, std::uint64_t length) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.seekg(static_cast<std::streamoff>(offset))) return std::nullopt;
    std::string bytes(length, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    // A slice reaching past the end of the file shows up here as a short read.
    if (static_cast<std::uint64_t>(in.gcount()) < length) return std::nullopt;
    return bytes;
}

// from -> to (gzip), through "to.part", made durable before it takes its name; then from is removed.
bool GzipFile(const fs::path& from, const fs::path& to, const std::atomic<bool>& stopping) {
    std::FILE* in = std::fopen(from.string().c_str(), "rb");
    if (!in) return false;
    const std::string part = to.string() + ".part";
    // zlib mode "wb6" writes at compression level 6. The ".part" name keeps a half-written file
    // from being taken for the finished ".gz".
    gzFile out = gzopen(part.c_str(), "wb6");
    bool ok = out != nullptr;
    // 1 MiB, static per thread, so it stays off the stack and each compressing thread has its own.
    static thread_local char buffer[1 << 20];
    while (ok && !stopping) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n == 0) break;
        ok = gzwrite(out, buffer, static_cast<unsigned>(n)) == static_cast<int>(n);
    }
    // A stop, a read error or a short gzwrite all end as failure.
    ok = ok && !stopping && !std::ferror(in);
    std::fclose(in);
    if (out && gzclose(out) != Z_OK) ok = false;
    ok = ok && platform::FlushToDisk(part);
    std::error_code ec;
    // The rename comes only after the flush, so a ".gz" under its final name is whole on disk. On
    // any failure the part is removed and the raw file kept.
    if (ok) fs::rename(part, to, ec);
    if (!ok || ec) {
        fs::remove(part, ec);
        return false;
    }
    // The raw file goes only once its ".gz" holds the final name.
    fs::remove(from, ec);
    return true;
}

// The raw files of a flight folder: its pack and its plan files.
std::vector<fs::path> RawFiles(const fs::path& folder) {
    std::vector<fs::path> raw;
    std::error_code ec;
    // ec absorbs a missing folder or plans directory, and the list is then just shorter.
    if (fs::exists(folder / kFlightPack, ec)) raw.push_back(folder / kFlightPack);
    for (const auto& plans : fs::directory_iterator(folder / "plans", ec)) {
        std::error_code ec2;
        for (const auto& f : fs::directory_iterator(plans.path(), ec2)) {
            const std::string name = f.path().filename().string();
            // ".none" only marks that a plan folder exists. Names ending in ".gz" are already
            // done, and ".part" files are unfinished compressions.
            if (f.is_regular_file(ec2) && name != ".none" && !EndsWith(name, ".gz") && !EndsWith(name, ".part"))
                raw.push_back(f.path());
        }
    }
    return raw;
}

}  // namespace

FileRef ParseFileRef(const std::string& arg) {
    FileRef ref{arg};
    const auto at = arg.rfind('@');
    // Without an '@' followed by a '+' and two digit-only numbers, the whole argument is a plain
    // path. Example: "files/flights.raw@120+4096" gives path "files/flights.raw", offset 120,
    // length 4096, while "a@b+x" stays a whole file.
    if (at == std::string::npos) return ref;
    const auto plus = arg.find('+', at);
    if (plus == std::string::npos) return ref;
    const std::string offset = arg.substr(at + 1, plus - at - 1), length = arg.substr(plus + 1);
    if (!AllDigits(offset) || !AllDigits(length)) return ref;
    return {arg.substr(0, at), true, std::stoull(offset), std::stoull(length)};
}

std::string SliceRef(const std::string& path, std::uint64_t offset, std::uint64_t length) {
    return path + "@" + std::to_string(offset) + "+" + std::to_string(length);
}

std::optional<std::string> RecordingReader::read(const std::string& folder, const std::string& arg) {
    const FileRef ref = ParseFileRef(arg);
    const fs::path p(ref.path);
    const std::string path = (p.is_absolute() ? p : fs::path(folder) / p).string();
    if (!ref.slice) return ReadFileBytes(path);
    // The raw pack is tried first, since it is there while the flight is recorded.
    if (auto bytes = ReadSlice(path, ref.offset, ref.length)) return bytes;
    // Compressed since (or while) it was recorded.
    if (packPath_ != path) {
        // Decompressed once per pack path. A missing or broken ".gz" is remembered too, so later
        // slices of that path give nothing without reading again.
        pack_ = ReadFileBytes(path + ".gz");
        packPath_ = path;
    }
    // Two comparisons, so offset + length cannot wrap. Example: size 1000, offset 900, length 200
    // fails, since 200 > 100.
    if (!pack_ || ref.offset > pack_->size() || ref.length > pack_->size() - ref.offset) return std::nullopt;
    return pack_->substr(ref.offset, ref.length);
}

void CompressFlight(const std::string& folder, const std::atomic<bool>& stopping) {
    for (const fs::path& raw : RawFiles(folder)) {
        if (stopping) return;
        // A file that fails stays raw, and UncompressedFlights finds it again.
        GzipFile(raw, raw.string() + ".gz", stopping);
    }
}

std::vector<std::string> UncompressedFlights(const std::string& logbookFolder) {
    std::vector<std::string> flights;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logbookFolder, ec))
        if (e.is_directory(ec) && !RawFiles(e.path()).empty()) flights.push_back(e.path().string());
    return flights;
}

}  // namespace fw::record
