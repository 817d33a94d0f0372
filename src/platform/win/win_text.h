#pragma once
// Texts at the Win32 boundary: the logic's Windows-1252 bytes to and from UTF-16.
#include <string>

namespace fw::platform::win {

// The code page the logic's texts are in.
inline constexpr unsigned kLogicCodePage = 1252;

std::wstring Wide(const std::string& bytes);
// What Windows-1252 has no byte for comes back as "?".
std::string Narrow(const std::wstring& wide);

}  // namespace fw::platform::win
