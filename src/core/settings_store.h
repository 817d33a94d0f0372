#pragma once
// The per-user settings store as the program addresses it: the application name is looked up at
// each access, every value is text, and a missing key reads as "".
#include <functional>
#include <string>

#include "core/app.h"
#include "core/stored_keys.h"

namespace fw::settings {

inline std::string GetSetting(App& app, const StoredKey& k) {
    return app.svc.settings.get(app.cfg.exeName, k.section, k.key);
}
inline void SaveSetting(App& app, const StoredKey& k, const std::string& value) {
    app.svc.settings.set(app.cfg.exeName, k.section, k.key, value);
}
// A value that a window stores when it closes, handed over in order.
using StoreValue = std::function<void(const StoredKey& k, const std::string& value)>;

// Stores a value that a window keeps, unless start-up could not read the key and the program
// still holds the design value it put in its place: a stored value that could not be read is
// never overwritten with a design value.
inline void SaveLoadedSetting(App& app, const StoredKey& k, const std::string& value) {
    const auto unread = app.preferences.unreadSettings.find(k.name());
    if (unread != app.preferences.unreadSettings.end() && unread->second == value) return;
    SaveSetting(app, k, value);
}

// Flags are stored as "Y" and "N".
inline std::string YesNo(bool on) {
    return on ? "Y" : "N";
}

}  // namespace fw::settings
