#include "replay/sound_length.h"

#include <algorithm>

namespace fw::replay {

namespace {

std::uint32_t Le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

unsigned Byte(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]);
}

// RIFF/WAVE: the "fmt " chunk's byte rate (offset 8 in it), the "data" chunk's size. A data size
// past the file's end (a writer that never came back to fill it in) counts the bytes there are.
std::optional<std::int64_t> WavLengthMs(const std::string& b) {
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint64_t size = Le32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 12 && body + 12 <= b.size()) byteRate = Le32(b, body + 8);
        if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            const std::uint64_t bytes = std::min<std::uint64_t>(size, b.size() - body);
            return static_cast<std::int64_t>(bytes * 1000 / byteRate);
        }
        at = body + static_cast<std::size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

// MPEG audio: frames from the first sync on (after an ID3v2 tag), each one's samples over its
// sample rate; the count ends at the first byte that is not a frame header.
std::optional<std::int64_t> Mp3LengthMs(const std::string& b) {
    std::size_t at = 0;
    if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0)
        at = 10 +
             ((Byte(b, 6) & 0x7f) << 21 | (Byte(b, 7) & 0x7f) << 14 | (Byte(b, 8) & 0x7f) << 7 | (Byte(b, 9) & 0x7f));
    static constexpr int kBitrates[2][3][16] = {
        // MPEG-1: layers I, II, III
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
        // MPEG-2 and 2.5: layer I, layers II and III
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        const unsigned h1 = Byte(b, at + 1), h2 = Byte(b, at + 2);
        if (Byte(b, at) != 0xff || (h1 & 0xe0) != 0xe0) break;
        const unsigned version = (h1 >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
        const unsigned layer = (h1 >> 1) & 3;    // 1: III, 2: II, 3: I
        const unsigned bitIndex = h2 >> 4, rateIndex = (h2 >> 2) & 3, padding = (h2 >> 1) & 1;
        if (version == 1 || layer == 0 || bitIndex == 0 || bitIndex == 15 || rateIndex == 3) break;
        const bool mpeg1 = version == 3;
        const int rate = kRates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
        const int bitrate = kBitrates[mpeg1 ? 0 : 1][3 - layer][bitIndex] * 1000;
        const int samples = layer == 3 ? 384 : (layer == 1 && !mpeg1) ? 576 : 1152;
        const std::size_t size = layer == 3 ? static_cast<std::size_t>((12 * bitrate / rate + padding) * 4)
                                            : static_cast<std::size_t>(samples / 8 * bitrate / rate + padding);
        if (size < 4) break;
        seconds += static_cast<double>(samples) / rate;
        ++frames;
        at += size;
    }
    if (frames == 0) return std::nullopt;
    return static_cast<std::int64_t>(seconds * 1000);
}

}  // namespace

std::optional<std::int64_t> SoundLengthMs(const std::string& bytes) {
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return WavLengthMs(bytes);
    return Mp3LengthMs(bytes);
}

}  // namespace fw::replay
