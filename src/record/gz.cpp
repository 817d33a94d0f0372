/*
 * Compresses and decompresses whole byte strings in memory with zlib. It reads a file, gunzipping
 * it when the name ends in ".gz", and writes a file through a ".part" file that is renamed into
 * place.
 */
#include "record/gz.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fw::record {

std::string Gzip(const std::string& bytes) {
    z_stream z{};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    // The fastest level: the recorder compresses on the tick's thread.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound plus slack holds any output, so one Z_FINISH call finishes the stream. Anything
    // else yields "", which even empty input never does, since it still gets a gzip header and
    // trailer.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string{};
}

std::optional<std::string> Gunzip(const std::string& bytes) {
    z_stream z{};
    // 15 + 32 accepts either a zlib or a gzip header.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buf[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
        // Input that was cut short leaves inflate unable to progress with nothing left to read;
        // like any other error, it gives nullopt.
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    // A failed gunzip reads as nullopt, the same as a file that cannot be opened.
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0) return Gunzip(bytes);
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The rename replaces any file already at path; if it fails, the .part file is removed.
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::remove(tmp.c_str());
    return !ec;
}

}  // namespace fw::record
