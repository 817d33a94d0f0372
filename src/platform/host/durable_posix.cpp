/*
 * Flushes a file's written bytes to disk by opening it read-only and calling fsync; false if
 * either step fails.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/native/durable.h"

namespace fw::platform {

bool FlushToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace fw::platform
