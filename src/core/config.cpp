#include "core/config.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/text.h"
#include "platform/native/user_folders.h"

namespace fw::config {
namespace {

namespace fs = std::filesystem;

// The configuration keys and environment variables with the field each sets.
struct Key {
    const char* file;
    const char* env;
    std::string Config::*field;
};
const Key kKeys[] = {
    {"server_base", "FLW_SERVER_BASE", &Config::serverBase},
    {"map_base", "FLW_MAP_BASE", &Config::mapBase},
    {"boxoffice_base", "FLW_BOXOFFICE_BASE", &Config::boxOfficeBase},
    {"weather_base", "FLW_WEATHER_BASE", &Config::weatherBase},
    {"timedist_base", "FLW_TIMEDIST_BASE", &Config::timeDistanceBase},
    {"program_dir", "FLW_PROGRAM_DIR", &Config::programFolder},
};

// Addresses are joined with page paths that start with "/"; folders with "\" parts.
std::string Clean(std::string v) {
    while (v.size() > 1 && (v.back() == '/' || v.back() == '\\')) v.pop_back();
    return v;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void ApplyConfigText(Config& cfg, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = text::Trim(line);
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
        const auto eq = trimmed.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = text::LCase(text::Trim(trimmed.substr(0, eq)));
        const std::string value = text::Trim(trimmed.substr(eq + 1));
        for (const Key& k : kKeys)
            if (key == k.file && !value.empty()) cfg.*k.field = Clean(value);
    }
}

std::string ConfigText(const Config& cfg) {
    std::string out;
    for (const Key& k : kKeys) out += std::string(k.file) + "=" + cfg.*k.field + "\n";
    return out;
}

void ApplyEnvironment(Config& cfg, const std::function<const char*(const char*)>& getenv) {
    for (const Key& k : kKeys)
        if (const char* v = getenv(k.env); v && *v) cfg.*k.field = Clean(v);
}

std::string InstalledDataFolder(const std::string& exeDir) {
    if (exeDir.empty()) return {};
    std::error_code ec;
    const fs::path data = fs::weakly_canonical(fs::path(exeDir) / FW_DATA_FROM_BIN, ec);
    return !ec && fs::is_directory(data, ec) ? data.string() : std::string();
}

std::string ProgramFolder(const std::string& exeDir, const std::string& userDataFolder, bool installed) {
    // An installed program's folder may be writable (as root) but is no place for a user's files.
    if (!installed && platform::FolderWritable(exeDir)) return Clean(exeDir);
    // Without a per-user folder the executable's folder is the only one there is.
    if (userDataFolder.empty()) return Clean(exeDir);
    const fs::path data = fs::path(userDataFolder) / "Flightwire";
    std::error_code ec;
    fs::create_directories(data, ec);
    return data.string();
}

std::vector<std::string> CopyMissingFiles(const std::string& from, const std::string& to) {
    std::vector<std::string> copied;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path target = fs::path(to) / entry.path().filename();
        if (fs::exists(target, ec) && fs::file_size(target, ec) > 0) continue;
        // The empty file goes first: MinGW's copy_file takes any existing target for the source
        // itself and refuses to overwrite it.
        fs::remove(target, ec);
        if (fs::copy_file(entry.path(), target, ec))
            copied.push_back(entry.path().filename().string());
    }
    return copied;
}

void ApplyConfigFiles(Config& cfg, const std::string& exeDir, const std::string& userConfigFolder) {
    // The user's file first, then the one beside the executable, which wins.
    std::vector<fs::path> files;
    if (!userConfigFolder.empty()) files.push_back(fs::path(userConfigFolder) / "Flightwire" / "flightwire.conf");
    files.push_back(fs::path(exeDir) / "flightwire.conf");
    for (const fs::path& p : files) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) ApplyConfigText(cfg, ReadFile(p));
    }
}

Config LoadConfig(const std::string& exeDir) {
    Config cfg;
    cfg.exeName = "Flightwire";
    const platform::UserFolders user = platform::HostUserFolders();
    ApplyConfigFiles(cfg, exeDir, user.config);
    ApplyEnvironment(cfg, [](const char* name) { return std::getenv(name); });
    if (cfg.programFolder.empty())
        cfg.programFolder = ProgramFolder(exeDir, user.data, !InstalledDataFolder(exeDir).empty());
    return cfg;
}

}  // namespace fw::config
