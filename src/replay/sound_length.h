#pragma once
// How long a sound file plays, read from its bytes: a WAV file's data size over its byte rate, an
// MP3 file's frames (each frame header gives its bit rate, sample rate and samples). The replay's
// players play a sound this long on the virtual clock, as the program's cabin announcements do.
#include <cstdint>
#include <optional>
#include <string>

namespace fw::replay {

// Milliseconds, or nothing when the bytes are neither a WAV nor an MP3 file that can be measured.
std::optional<std::int64_t> SoundLengthMs(const std::string& bytes);

}  // namespace fw::replay
