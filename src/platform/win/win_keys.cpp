/*
 * Finds a top-level window by exact title, restores it if minimized and brings it forward. It then
 * injects the key as the current layout types it, wrapping it in a shift press when needed.
 */
#include "platform/win/win_keys.h"

#include <windows.h>

#include "platform/win/win_text.h"

namespace fw::platform {

bool SendKeyToWindowTitled(const std::string& title, char key) {
    HWND window = FindWindowW(nullptr, win::Wide(title).c_str());
    if (!window) return false;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    // The virtual key and the shift state that type this character on the current layout.
    const SHORT scan = VkKeyScanW(static_cast<WCHAR>(static_cast<unsigned char>(key)));
    if (scan == -1) return false;
    const WORD vk = LOBYTE(scan);
    const bool shift = (HIBYTE(scan) & 1) != 0;
    INPUT inputs[4]{};
    int n = 0;
    auto press = [&](WORD code, bool up) {
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n].ki.wVk = code;
        inputs[n].ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
        inputs[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++n;
    };
    if (shift) press(VK_SHIFT, false);
    press(vk, false);
    press(vk, true);
    if (shift) press(VK_SHIFT, true);
    // This succeeds only if every queued event was inserted: four for a shifted key, two
    // otherwise.
    return SendInput(static_cast<UINT>(n), inputs, sizeof(INPUT)) == static_cast<UINT>(n);
}

}  // namespace fw::platform
