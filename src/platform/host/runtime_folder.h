#pragma once
// Where a program of this user keeps its sockets and locks, and a name for the display it shows
// on: together they make "one running copy per user and display".
#include <functional>
#include <string>

namespace fw::platform {

using GetEnv = std::function<const char*(const char*)>;

// $XDG_RUNTIME_DIR when it is a folder of this user's that no one else may enter; otherwise
// base/flightwire-<uid>, made private (0700) when missing. Empty when neither is safe to use
// (the fallback belongs to another user, or is a link). The temporary-files variable TMPDIR plays
// no part: a program started with another TMPDIR must still find the running copy.
std::string RuntimeFolder(const GetEnv& getenv, const std::string& base = "/tmp");

// A name for the display: the platform's name with the display it connects to ("xcb-0" for
// DISPLAY=:0, "wayland-wayland-1", "offscreen"), made of letters, digits, ".", "_" and "-".
std::string DisplayKey(const std::string& platformName, const GetEnv& getenv);

}  // namespace fw::platform
