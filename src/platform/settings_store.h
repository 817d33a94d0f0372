#pragma once
#include <string>

namespace fw::platform {

// The per-user settings store: application / section / key -> text. A missing key reads as "".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string get(const std::string& app, const std::string& section, const std::string& key) const = 0;
    virtual void set(const std::string& app, const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual void flush() {}
};

}  // namespace fw::platform
