// The pause keystroke: the window of that title comes forward and receives the key as typed.
#include "platform/win/win_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace fw::platform {
namespace {

std::wstring typed;

LRESULT CALLBACK RecordKeys(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_CHAR) typed += static_cast<wchar_t>(w);
    return DefWindowProcW(window, message, w, l);
}

TEST(WinKeysTest, ThePauseKeyReachesTheWindowOfThatTitle) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = RecordKeys;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"FlightwireKeyTest";
    ASSERT_NE(RegisterClassW(&cls), 0);
    // The simulator's main window stands in; another window keeps the focus until the key is sent.
    HWND sim = CreateWindowExW(0, cls.lpszClassName, L"Microsoft Flight Simulator 2002", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                               200, nullptr, nullptr, cls.hInstance, nullptr);
    HWND other = CreateWindowExW(0, cls.lpszClassName, L"Flightwire", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, nullptr,
                                 nullptr, cls.hInstance, nullptr);
    ASSERT_TRUE(sim && other) << "CreateWindowExW: error " << GetLastError();
    ShowWindow(sim, SW_SHOWNORMAL);
    ShowWindow(other, SW_SHOWNORMAL);
    SetForegroundWindow(other);

    EXPECT_FALSE(SendKeyToWindowTitled("No window has this title", 'p'));
    ASSERT_TRUE(SendKeyToWindowTitled("Microsoft Flight Simulator 2002", 'p'));
    const ULONGLONG until = GetTickCount64() + 3000;
    MSG msg;
    while (typed.empty() && GetTickCount64() < until) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
    EXPECT_EQ(typed, L"p");
    EXPECT_EQ(GetForegroundWindow(), sim);
    DestroyWindow(other);
    DestroyWindow(sim);
}

}  // namespace
}  // namespace fw::platform
