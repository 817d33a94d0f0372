#pragma once
// The bench's flight file saved again: a count written into its last value makes every tick see
// bytes it has not seen, while the file keeps its final line end, as the simulator leaves it.
#include <string>

namespace fw::bench {

// Writes version's digits over the characters just before the file's final line end.
inline void StampVersion(std::string& file, long version) {
    const std::string count = std::to_string(version);
    const bool lineEnd = file.size() >= 2 && file.compare(file.size() - 2, 2, "\r\n") == 0;
    const std::size_t end = file.size() - (lineEnd ? 2 : 0);
    file.replace(end - count.size(), count.size(), count);
}

}  // namespace fw::bench
