#pragma once
// Making a written file durable: its bytes on the disk before it takes its final name, so that a
// power cut never leaves a renamed but empty file. fsync on Linux, FlushFileBuffers on Windows.
#include <string>

namespace fw::platform {

// False when the file cannot be opened or flushed.
bool FlushToDisk(const std::string& path);

}  // namespace fw::platform
