#pragma once
// Test settings from the environment, read as UTF-16 and given in the logic's code page.
#include <cstdlib>
#include <string>

#include "platform/win/win_text.h"

namespace fw::test {

inline std::string WinEnv(const wchar_t* name) {
    const wchar_t* v = _wgetenv(name);
    return v ? platform::win::Narrow(v) : std::string();
}

}  // namespace fw::test
