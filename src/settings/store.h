#pragma once
// The per-user settings store as the program addresses it: the application name is looked up at
// each access, every value is text, and a missing key reads as "".
#include <string>

#include "shell/app.h"

namespace fw::settings {

inline std::string GetSetting(App& app, const std::string& section, const std::string& key) {
    return app.svc.settings.get(app.cfg.exeName, section, key);
}
inline void SaveSetting(App& app, const std::string& section, const std::string& key, const std::string& value) {
    app.svc.settings.set(app.cfg.exeName, section, key, value);
}
// Flags are stored as "Y" and "N".
inline std::string YesNo(bool on) {
    return on ? "Y" : "N";
}

}  // namespace fw::settings
