// The length of a sound file as the replay's players play it, read from the file's headers.
#include "replay/sound_length.h"

#include <gtest/gtest.h>

namespace fw::replay {
namespace {

std::string Le(std::uint32_t v, int n) {
    std::string b;
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    return b;
}

// A PCM WAV file: a LIST chunk (odd size, padded) before "fmt ", as some writers put it.
std::string Wav(std::uint32_t rate, int channels, int bits, std::uint32_t dataBytes, std::uint32_t statedBytes) {
    const std::uint32_t byteRate = rate * static_cast<std::uint32_t>(channels * bits / 8);
    return "RIFF" + Le(0, 4) + "WAVE" + "LIST" + Le(3, 4) + "abc" + std::string(1, '\0') + "fmt " + Le(16, 4) +
           Le(1, 2) + Le(static_cast<std::uint32_t>(channels), 2) + Le(rate, 4) + Le(byteRate, 4) +
           Le(static_cast<std::uint32_t>(channels * bits / 8), 2) + Le(static_cast<std::uint32_t>(bits), 2) + "data" +
           Le(statedBytes, 4) + std::string(dataBytes, '\0');
}

// MPEG-1 layer III frames at 128 kbit/s and 44.1 kHz: 417 bytes, 1152 samples (26.12 ms) each.
std::string Mp3Frames(int count, bool id3) {
    std::string frame = std::string("\xff\xfb\x90\x00", 4) + std::string(413, '\0');
    std::string out = id3 ? std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, '\0') : "";
    for (int i = 0; i < count; ++i) out += frame;
    return out;
}

TEST(SoundLength, WavAndMp3FilesPlayAsLongAsTheirHeadersSay) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::int64_t> ms;
    };
    const Case cases[] = {
        {"22.05 kHz mono 16 bits, 1 s", Wav(22050, 1, 16, 44100, 44100), 1000},
        {"8 kHz stereo 8 bits, 0.25 s", Wav(8000, 2, 8, 4000, 4000), 250},
        {"a data size past the end counts the bytes there are", Wav(8000, 1, 8, 800, 0xffffffffu), 100},
        {"100 MP3 frames", Mp3Frames(100, false), 2612},
        {"the same after an ID3 tag", Mp3Frames(100, true), 2612},
        {"a WAV header cut short", Wav(8000, 1, 8, 0, 0).substr(0, 30), std::nullopt},
        {"neither", "RIFF", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundLengthMs(c.bytes), c.ms) << c.what;
}

}  // namespace
}  // namespace fw::replay
