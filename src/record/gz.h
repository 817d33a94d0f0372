#pragma once
// gzip files through zlib: the recorder writes the flight's files compressed, the replay tool and
// the logbook read them back.
#include <optional>
#include <string>

namespace fw::record {

std::string Gzip(const std::string& bytes);
// Nothing when the bytes are not a whole gzip stream.
std::optional<std::string> Gunzip(const std::string& bytes);

// The file's bytes; a name ending in ".gz" is read uncompressed. Nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
// Writes to a temporary file beside the target, then renames it over the target.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace fw::record
