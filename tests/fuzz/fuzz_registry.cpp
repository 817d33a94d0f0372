// The Wine registry reader over a fuzzed system.reg and user.reg: every read gives a value or
// nothing, and a drive path maps to a host folder without leaving the prefix's drives.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_input.h"
#include "platform/host/wine_registry.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Prefix() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("fw-fuzz-registry-" + std::to_string(::getpid()));
        fs::create_directories(d / "drive_c");
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fw::fuzz::Parts(data, size, 3);
    std::ofstream(Prefix() / "system.reg", std::ios::binary | std::ios::trunc) << parts[0];
    std::ofstream(Prefix() / "user.reg", std::ios::binary | std::ios::trunc) << parts[1];
    fw::platform::WineRegistry reg(Prefix().string());
    using fw::platform::RegistryRoot;
    reg.readText(RegistryRoot::LocalMachine, "Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002",
                 "Path");
    reg.readText(RegistryRoot::CurrentUser, "Software\\Flightwire", "Path");
    // Keys and value names taken from the input itself.
    const auto& key = parts[2];
    const auto cut = key.find('|');
    reg.readRaw(RegistryRoot::LocalMachine, key.substr(0, cut), cut == std::string::npos ? "" : key.substr(cut + 1));
    reg.mapDrivePath(key);
    return 0;
}
