#pragma once
// The build's configuration as the program starts: the defaults of fw::Config, then a
// "flightwire.conf" (key=value lines) beside the executable or in the user's configuration folder
// (~/.config/Flightwire; %APPDATA%\Flightwire on Windows), then the FLW_* environment variables.
// The program and the replay tool read it alike.
#include <functional>
#include <string>

#include "shell/app.h"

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

// The program folder: the executable's folder when it is writable (a portable copy), else
// "Flightwire" in the user's data folder (~/.local/share; %LOCALAPPDATA% on Windows), which is
// created; the executable's folder when the user has none.
std::string ProgramFolder(const std::string& exeDir, const std::string& userDataFolder);

// Everything above in order, for the executable in exeDir.
Config LoadConfig(const std::string& exeDir);

}  // namespace fw::config
