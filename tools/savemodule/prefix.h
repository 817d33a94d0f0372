#pragma once
// The Wine-style prefix that stands in for the pilot's Windows machine: the machine registry file
// with the simulator's folder, the C: drive, and the simulator folder with its modules, aircraft and
// flight plans. And the save module's way of writing the flight file there.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fw::standin::sim {

inline constexpr const char* kDefaultFsFolder = "C:\\Program Files\\Microsoft Games\\FS2002";
inline constexpr const char* kFsRegistryKey = "Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002";

struct InstallResult {
    std::filesystem::path fsFolder;  // on the host
    std::vector<std::string> plans;  // file names in the flights folder
};
// Lays down (or refreshes) the prefix; throws std::runtime_error when something cannot be made.
InstallResult Install(const std::filesystem::path& prefix, const std::string& fsFolder = kDefaultFsFolder);

// system.reg with the simulator's key set to fsFolder, keeping every other key of `existing`.
std::string SystemRegText(const std::string& existing, const std::string& fsFolder, long long unixTime);
// The "Path" value of the simulator's key in the prefix's system.reg.
std::optional<std::string> ReadFsFolderValue(const std::filesystem::path& prefix);
// A "C:\..." path inside the prefix, each part matched without regard to case where it exists.
std::filesystem::path HostPath(const std::filesystem::path& prefix, const std::string& windowsPath);
// A relative "\"-separated path below a host folder, matched the same way.
std::filesystem::path Resolve(const std::filesystem::path& base, const std::string& relative);
// The simulator folder of the prefix: the registry's, else the default one.
std::filesystem::path FsFolderOf(const std::filesystem::path& prefix);

// Writes the flight file as the save module does: each version into a temporary file renamed over
// the old one, except that every Nth version (N > 0) is left cut short in place, as a reader may find
// a file that is still being written.
class FlightFileWriter {
public:
    FlightFileWriter(std::filesystem::path file, int halfWrittenEvery, std::uint32_t seed);
    // True when this version was left cut short. Throws std::runtime_error when nothing can be written.
    bool write(const std::string& bytes);
    int writes() const { return writes_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    int every_;
    int writes_ = 0;
    std::mt19937 rng_;
};

}  // namespace fw::standin::sim
