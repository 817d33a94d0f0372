#pragma once
// The support bundle: one .tar.gz that a helper can read to see a problem. It holds the program's
// version and configuration, the settings file with the password removed, the last messages the
// program printed and the last flight's recording when there is one.
#include <ctime>
#include <string>
#include <vector>

namespace fw::app {

// One file of an archive: its path inside the archive and its bytes.
struct ArchiveFile {
    std::string name;
    std::string bytes;
};

// A gzip-compressed ustar archive of files (mode 0644, the given time stamp), as `tar -xzf` reads it.
std::string TarGz(const std::vector<ArchiveFile>& files, std::time_t mtime);

// text with the value of every "pswrd=" (any letter case; an INI line or a query of an address)
// replaced by "(removed)".
std::string WithoutPassword(std::string text);

// The newest folder below recordingsRoot (by modification time), or empty when there is none.
std::string LastFlightFolder(const std::string& recordingsRoot);

struct SupportInfo {
    std::string about;           // version, libraries, system, command line: one text
    std::string configuration;   // the configuration in effect, as flightwire.conf lines
    std::string settingsFile;    // path of the settings file (may be missing)
    std::string recordingsRoot;  // folder of the flight recordings, one folder per flight
    std::vector<std::string> messages;
};

// Writes folder/<stamp's name>.tar.gz with a folder of the same name inside; returns its path.
// Throws std::runtime_error with the reason when it cannot be written.
std::string SaveSupportBundle(const SupportInfo& info, const std::string& folder, const std::string& name,
                              std::time_t now);

}  // namespace fw::app
