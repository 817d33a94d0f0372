/*
 * Maps the numeric predefined root keys to the platform's registry roots and reads one text value
 * through the platform registry. Default is returned on an unknown root, an absent value or any
 * exception, and ValueType becomes REG_SZ after a successful read.
 */
#include "settings/machine_registry.h"

#include <optional>

namespace fw::settings {

namespace {
std::optional<platform::RegistryRoot> RootOf(std::int32_t key) {
    switch (key) {
        case HKEY_CLASSES_ROOT:
            return platform::RegistryRoot::ClassesRoot;
        case HKEY_CURRENT_USER:
            return platform::RegistryRoot::CurrentUser;
        case HKEY_LOCAL_MACHINE:
            return platform::RegistryRoot::LocalMachine;
        case HKEY_USERS:
            return platform::RegistryRoot::Users;
        default:
            return std::nullopt;
    }
}
}  // namespace

std::string cRegistry::Value() {
    const auto root = RootOf(ClassKey);
    if (!root) return Default;
    try {
        const auto text = registry_.readText(*root, SectionKey, ValueKey);
        if (!text) return Default;
        // The platform reads text values only.
        ValueType = REG_SZ;
        return *text;
    } catch (...) {
        return Default;
    }
}

}  // namespace fw::settings
