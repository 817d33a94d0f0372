#pragma once
// The build's configuration as the program starts: the defaults of fw::Config, then a
// "flightwire.conf" (key=value lines) beside the executable or in the user's configuration folder
// (~/.config/Flightwire; %APPDATA%\Flightwire on Windows), then the FLW_* environment variables.
// The program and the replay tool read it alike.
#include <functional>
#include <string>
#include <vector>

#include "core/app.h"

namespace fw::config {

// Applies "key=value" lines (server_base, map_base, boxoffice_base, weather_base, timedist_base,
// program_dir); blank lines and lines starting with "#" or ";" are skipped.
void ApplyConfigText(Config& cfg, const std::string& text);
// Applies FLW_SERVER_BASE, FLW_MAP_BASE, FLW_BOXOFFICE_BASE, FLW_WEATHER_BASE, FLW_TIMEDIST_BASE,
// FLW_PROGRAM_DIR as getenv gives them.
void ApplyEnvironment(Config& cfg, const std::function<const char*(const char*)>& getenv);

// Applies "flightwire.conf" in the user's configuration folder's "Flightwire" (platform
// HostUserFolders().config; none when it is ""), then the one in exeDir (which wins).
void ApplyConfigFiles(Config& cfg, const std::string& exeDir, const std::string& userConfigFolder);

// The installed program's read-only data (share/flightwire beside the executable's bin folder),
// or empty when the executable does not run from an install (a build folder, a portable copy).
std::string InstalledDataFolder(const std::string& exeDir);

// The program folder: an installed program's is "Flightwire" in the user's data folder (platform
// HostUserFolders().data: $XDG_DATA_HOME or ~/.local/share; %LOCALAPPDATA% on Windows), which is
// created; otherwise the executable's folder when it is writable (a portable copy), else again the
// per-user one. The executable's folder when the user has no data folder.
std::string ProgramFolder(const std::string& exeDir, const std::string& userDataFolder, bool installed = false);

// Copies every file of from that to lacks (or holds empty) into to: an installed program's sounds
// become the user's without a download. Returns the names copied.
std::vector<std::string> CopyMissingFiles(const std::string& from, const std::string& to);

// The configuration in effect as "key=value" lines of flightwire.conf (every key, in table order).
std::string ConfigText(const Config& cfg);

// Everything above in order, for the executable in exeDir.
Config LoadConfig(const std::string& exeDir);

}  // namespace fw::config
