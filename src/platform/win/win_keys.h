#pragma once
// The simulator's pause keystroke on Windows: its main window found by title, brought to the front,
// and the key typed into it as the keyboard would.
#include <string>

namespace fw::platform {

// False when no top-level window has that title or the key could not be sent.
bool SendKeyToWindowTitled(const std::string& title, char key);

}  // namespace fw::platform
