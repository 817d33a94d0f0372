#pragma once
// The machine registry of a Wine prefix, read from its text files: system.reg for the local
// machine, user.reg for the current user. Text values that name a drive path ("C:\...") come back
// as host folders, mapped through the prefix's dosdevices links.
#include <string>

#include "platform/registry.h"

namespace fw::platform {

class WineRegistry : public Registry {
public:
    // The prefix folder ($WINEPREFIX, else ~/.wine when empty).
    explicit WineRegistry(std::string prefix = {});
    std::optional<std::string> readText(RegistryRoot root, const std::string& keyPath,
                                        const std::string& valueName) const override;

    const std::string& prefix() const { return prefix_; }
    // "X:\a\b" -> the host folder of drive X with "/a/b", no trailing separator; other texts as they are.
    std::string mapDrivePath(const std::string& value) const;
    // The value as stored (escapes undone), without drive mapping.
    std::optional<std::string> readRaw(RegistryRoot root, const std::string& keyPath,
                                       const std::string& valueName) const;

    static std::string DefaultPrefix();

private:
    std::string prefix_;
};

}  // namespace fw::platform
