#pragma once
// The per-user settings store as INI files: one file per application name in the settings
// folder (~/.config/Flightwire/Flightwire.ini), [section] groups of key=value. The files are
// readable by their owner only: they hold the pilot's password.
#include <QSettings>
#include <map>
#include <memory>

#include "platform/settings_store.h"

namespace fw::platform {

class QtSettingsStore : public SettingsStore {
public:
    // folder: where the files live; empty means ~/.config/Flightwire. The folder is made (when
    // missing) and made private to its owner.
    explicit QtSettingsStore(std::string folder = {});
    std::string get(const std::string& app, const std::string& section, const std::string& key) const override;
    // Written through at once, so that an immediate end loses nothing already set.
    void set(const std::string& app, const std::string& section, const std::string& key,
             const std::string& value) override;
    void flush() override;
    std::string fileOf(const std::string& app) const;
    static std::string DefaultFolder();

private:
    QSettings& open(const std::string& app) const;
    void protect(const std::string& app) const;
    std::string folder_;
    mutable std::map<std::string, std::unique_ptr<QSettings>> files_;
};

}  // namespace fw::platform
