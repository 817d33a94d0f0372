#include <windows.h>

#include "platform/native/durable.h"
#include "platform/win/win_text.h"

namespace fw::platform {

// Windows flushes only through a handle that may write.
bool FlushToDisk(const std::string& path) {
    HANDLE file = CreateFileW(win::Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return ok;
}

}  // namespace fw::platform
