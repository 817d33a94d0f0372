#pragma once
#include <string>
#include <vector>

#include "core/app.h"

namespace fw::account {

// The organisation server's download folder.
inline constexpr const char* kDownloadFolder = "/Operations/Flightwire/Downloads/";

// The required files in the order they are processed; the first four are the start-up sounds.
const std::vector<std::string>& RequiredFiles();
inline constexpr int kStartupSoundCount = 4;

// Makes sure every required file is in the program folder and fills lstStartups.
void DownloadRequiredFiles(App& app);
// Makes one file available in the program folder: its full path, or "" when it is not available.
std::string ProvideProgramFile(App& app, const std::string& fileName);
// "Empty" for a missing or empty file, else the size with its unit ("512B", "1.5KB").
std::string FileSizeText(App& app, const std::string& path);

}  // namespace fw::account
