#pragma once
#include <optional>
#include <string>

namespace fw::platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// Machine-wide registry reads. On Linux, a Wine prefix's registry; text values that name a
// drive path ("C:\...") come back as host paths.
class Registry {
public:
    virtual ~Registry() = default;
    // A text value, or nothing when the key or value is missing.
    virtual std::optional<std::string> readText(RegistryRoot root, const std::string& keyPath,
                                                const std::string& valueName) const = 0;
};

}  // namespace fw::platform
