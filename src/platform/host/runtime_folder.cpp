/*
 * Finds a per-user folder for sockets and locks and builds a key for the display in use.
 * RuntimeFolder only forwards to the host's variant, chosen at build time. DisplayKey passes its
 * raw key through Sanitized so that the key can serve in a file name.
 */
#include "platform/host/runtime_folder.h"

#include <cerrno>

#ifdef _WIN32
namespace fw::platform {
namespace {
// Local sockets are named pipes there: a folder only names them, per user.
std::string PlatformRuntimeFolder(const GetEnv& getenv, const std::string&) {
    // The base argument plays no part here; with LOCALAPPDATA unset or empty the result is empty.
    const char* local = getenv("LOCALAPPDATA");
    return local && *local ? std::string(local) + "\\Flightwire" : std::string();
}
}  // namespace
}  // namespace fw::platform
#else
#include <sys/stat.h>
#include <unistd.h>

namespace fw::platform {
namespace {

// A real folder (not a link), owned by this user, open to no one else.
bool PrivateFolder(const std::string& path) {
    struct stat st {};
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test.
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string PlatformRuntimeFolder(const GetEnv& getenv, const std::string& base) {
    if (const char* xdg = getenv("XDG_RUNTIME_DIR"); xdg && *xdg && PrivateFolder(xdg)) return xdg;
    const std::string fallback = base + "/flightwire-" + std::to_string(getuid());
    // An existing folder (EEXIST) is accepted here and judged by PrivateFolder below, which
    // rejects one owned by another user or open to group or others.
    if (mkdir(fallback.c_str(), S_IRWXU) != 0 && errno != EEXIST) return {};
    return PrivateFolder(fallback) ? fallback : std::string();
}

}  // namespace
}  // namespace fw::platform
#endif

namespace fw::platform {
namespace {

std::string Sanitized(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        // A ':' right after a '-' is dropped and any other byte not kept becomes '-': "xcb-:0"
        // gives "xcb-0", and "xcb-host:0" gives "xcb-host-0".
        if (keep)
            out += c;
        else if (c != ':' || out.empty() || out.back() != '-')
            out += '-';
    }
    return out;
}

}  // namespace

std::string RuntimeFolder(const GetEnv& getenv, const std::string& base) {
    return PlatformRuntimeFolder(getenv, base);
}

std::string DisplayKey(const std::string& platformName, const GetEnv& getenv) {
    const char* variable = platformName == "xcb" ? "DISPLAY" : platformName == "wayland" ? "WAYLAND_DISPLAY" : nullptr;
    const char* display = variable ? getenv(variable) : nullptr;
    std::string key = platformName.empty() ? "none" : platformName;
    if (display && *display) {
        std::string d = display;
        // ":0" and ":0.0" are the same display; so are "wayland-0" and "/run/user/1000/wayland-0".
        if (const auto slash = d.rfind('/'); slash != std::string::npos) d.erase(0, slash + 1);
        // Only a dot after the last colon is cut, so the dots of a host name stay while ":0.0"
        // becomes ":0".
        if (const auto colon = d.rfind(':'); colon != std::string::npos)
            if (const auto dot = d.find('.', colon); dot != std::string::npos) d.erase(dot);
        key += "-" + d;
    }
    return Sanitized(key);
}

}  // namespace fw::platform
