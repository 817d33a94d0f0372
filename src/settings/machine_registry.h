#pragma once
// Reads of machine-wide registry values outside the program's own settings store: the simulator's
// installer records its folder there. Only the read path exists here; writing, deleting, listing
// and file-type associations are Windows-only and nothing in the program calls them.
#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace fw::settings {

// Predefined root keys, numbered as the registry numbers them.
inline constexpr std::int32_t HKEY_CLASSES_ROOT = static_cast<std::int32_t>(0x80000000u);
inline constexpr std::int32_t HKEY_CURRENT_USER = static_cast<std::int32_t>(0x80000001u);
inline constexpr std::int32_t HKEY_LOCAL_MACHINE = static_cast<std::int32_t>(0x80000002u);
inline constexpr std::int32_t HKEY_USERS = static_cast<std::int32_t>(0x80000003u);

// Value types.
inline constexpr std::int32_t REG_SZ = 1;
inline constexpr std::int32_t REG_EXPAND_SZ = 2;
inline constexpr std::int32_t REG_DWORD = 4;
inline constexpr std::int32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr std::int32_t REG_MULTI_SZ = 7;

class cRegistry {
public:
    explicit cRegistry(const platform::Registry& registry) : registry_(registry) {}

    std::int32_t ClassKey = 0;   // root key
    std::string SectionKey;      // key path below the root
    std::string ValueKey;        // value name inside the key
    std::int32_t ValueType = 0;  // set by every successful read to the type found
    std::string Default;         // what a read returns when the key or value cannot be read

    // Reads the value. Never throws: a missing root, key or value gives Default.
    std::string Value();

private:
    const platform::Registry& registry_;
};

}  // namespace fw::settings
