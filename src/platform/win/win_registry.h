#pragma once
// The machine's registry through Win32. The simulator is a 32-bit program and its installer writes
// the 32-bit view: machine-wide software keys are read in that view (Wow6432Node on a 64-bit
// Windows). Text values come back in the logic's code page.
#include "platform/registry.h"

namespace fw::platform {

class WinRegistry : public Registry {
public:
    std::optional<std::string> readText(RegistryRoot root, const std::string& keyPath,
                                        const std::string& valueName) const override;
};

}  // namespace fw::platform
