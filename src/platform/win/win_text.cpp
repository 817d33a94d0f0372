#include "platform/win/win_text.h"

#include <windows.h>

namespace fw::platform::win {

std::wstring Wide(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(kLogicCodePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(kLogicCodePage, 0, bytes.data(), size, out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // No "best fit": a character the code page lacks must not turn into a look-alike that names
    // another file.
    const int n =
        WideCharToMultiByte(kLogicCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, "?", nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(kLogicCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), n, "?", nullptr);
    return out;
}

}  // namespace fw::platform::win
