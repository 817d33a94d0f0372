/*
 * Builds and reads a Windows-style prefix on the host. Install checks the drive path and links
 * dosdevices to the drive folder. It then merges the simulator's key into system.reg through
 * SystemRegText and creates the simulator folder with modules, flight plans and aircraft files.
 * Every host path is found part by part through Child, which reuses an existing entry that differs
 * only in case, so HostPath, Resolve and FsFolderOf reach the folders Install made.
 * FlightFileWriter replaces the flight file through a temporary file and a rename, except on the
 * versions it deliberately truncates.
 */
#include "prefix.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "plan.h"
#include "world.h"

namespace fw::standin::sim {
namespace fs = std::filesystem;
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Both separators split, and empty parts are dropped: "\A//B\" gives {"A", "B"}.
std::vector<std::string> SplitPath(const std::string& p) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : p) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// The entry of a folder whose name equals `name` ignoring case; the name itself when there is none.
fs::path Child(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // An exact match skips the directory scan. If the folder cannot be listed, the error-code form
    // of the iterator yields nothing and the joined name is returned.
    if (fs::exists(dir / name, ec)) return dir / name;
    const std::string wanted = Lower(name);
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (Lower(e.path().filename().string()) == wanted) return e.path();
    }
    return dir / name;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    // Truncates any old content. The stream state is checked after writing, so a failure to open
    // or to write both throw.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

// Registry text escaping: backslashes and quotes doubled or escaped as Wine writes them.
std::string RegEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        // A backslash or quote gets a backslash in front: C:\FS becomes C:\\FS.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::string RegUnescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash is dropped and the next character kept as is. A lone trailing backslash
        // stays.
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

// Existing system.reg text is merged only when it starts with this header.
const std::string kRegHeader = "WINE REGISTRY Version 2";

// Folder names as a Windows install spells them; the client matches them without regard to case.
constexpr const char* kModules = "Modules";
constexpr const char* kFlights = "Flights";
constexpr const char* kMyFlights = "MyFlts";
constexpr const char* kAircraft = "Aircraft";

}  // namespace

std::string SystemRegText(const std::string& existing, const std::string& fsFolder, long long unixTime) {
    const std::string keyLine = "[" + RegEscape(kFsRegistryKey) + "]";
    std::string kept;
    // Text without the header is discarded and replaced by a fresh header.
    if (existing.rfind(kRegHeader, 0) == 0) {
        // Every block but the simulator's own; a block runs from its key line to the next one.
        std::istringstream in(existing);
        std::string line;
        bool skipping = false;
        while (std::getline(in, line)) {
            // The CR is removed so that CR LF files compare the same way.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The key line includes the closing ']', so only the simulator's own key matches, with
            // its timestamp after it; longer subkeys do not. Skipping lasts until the next '['
            // line.
            if (!line.empty() && line[0] == '[') skipping = line.rfind(keyLine, 0) == 0;
            if (!skipping) kept += line + "\n";
        }
        while (kept.size() >= 2 && kept.compare(kept.size() - 2, 2, "\n\n") == 0) kept.pop_back();
    } else {
        kept = kRegHeader + "\n;; All keys relative to \\\\Machine\n\n#arch=win32\n";
    }
    // Windows file time: 100 ns units since 1601.
    const unsigned long long fileTime = (static_cast<unsigned long long>(unixTime) + 11644473600ULL) * 10000000ULL;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%llx", fileTime);
    return kept + "\n" + keyLine + " " + std::to_string(unixTime) + "\n#time=" + stamp + "\n\"Path\"=\"" +
           RegEscape(fsFolder) + "\"\n";
}

std::optional<std::string> ReadFsFolderValue(const fs::path& prefix) {
    // A missing system.reg gives nullopt.
    std::ifstream in(prefix / "system.reg", std::ios::binary);
    if (!in) return std::nullopt;
    // Both sides are lowercased, so the key line matches regardless of case.
    const std::string keyLine = Lower("[" + RegEscape(kFsRegistryKey) + "]");
    std::string line;
    bool inKey = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inKey = Lower(line).rfind(keyLine, 0) == 0;
            continue;
        }
        // The 8 characters of "path"=" plus the closing quote give the minimum length of 9. The
        // substring strips both, so "Path"="C:\\FS" yields C:\FS after unescaping.
        if (inKey && Lower(line).rfind("\"path\"=\"", 0) == 0 && line.size() >= 9 && line.back() == '"') {
            return RegUnescape(line.substr(8, line.size() - 9));
        }
    }
    return std::nullopt;
}

fs::path Resolve(const fs::path& base, const std::string& relative) {
    fs::path p = base;
    for (const auto& part : SplitPath(relative)) p = Child(p, part);
    return p;
}

fs::path HostPath(const fs::path& prefix, const std::string& windowsPath) {
    // A path without a drive letter is taken relative to drive_c.
    if (windowsPath.size() < 2 || windowsPath[1] != ':') return Resolve(prefix / "drive_c", windowsPath);
    const std::string drive(1, static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0]))));
    const fs::path link = prefix / "dosdevices" / (drive + ":");
    std::error_code ec;
    // Without the dosdevices link, the drive folder is read directly. This matches what Install
    // leaves on hosts without symbolic links.
    if (!fs::exists(link, ec)) return Resolve(prefix / ("drive_" + drive), windowsPath.substr(2));
    return Resolve(link, windowsPath.substr(2));
}

fs::path FsFolderOf(const fs::path& prefix) {
    return HostPath(prefix, ReadFsFolderValue(prefix).value_or(kDefaultFsFolder));
}

InstallResult Install(const fs::path& prefix, const std::string& fsFolder) {
    // Needs a letter, a colon and at least one more character: "C:\FS" passes, while "C:" and
    // "1:\x" throw.
    if (fsFolder.size() < 3 || fsFolder[1] != ':' || !std::isalpha(static_cast<unsigned char>(fsFolder[0])))
        throw std::runtime_error("the simulator folder must be a drive path such as C:\\FS2002: " + fsFolder);
    // The drive letter is lowercased, so "C:" maps to drive_c.
    const std::string drive(1, static_cast<char>(std::tolower(static_cast<unsigned char>(fsFolder[0]))));
    fs::create_directories(prefix / "dosdevices");
    fs::create_directories(prefix / ("drive_" + drive));
    const fs::path link = prefix / "dosdevices" / (drive + ":");
    std::error_code ec;
    // Where the host has no symbolic links (Windows) the drive's folder stands alone: HostPath
    // reads it directly.
    if (!fs::is_symlink(link, ec)) {
        // The relative target "../drive_c" stays valid if the whole prefix is moved. An existing
        // link is left alone.
        fs::create_directory_symlink(fs::path("..") / ("drive_" + drive), link, ec);
#ifndef _WIN32
        if (ec) throw std::runtime_error("cannot link " + link.string() + ": " + ec.message());
#endif
    }

    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const fs::path reg = prefix / "system.reg";
    // An existing system.reg is merged, so keys outside the simulator's block survive.
    WriteFile(reg, SystemRegText(fs::exists(reg) ? ReadFile(reg) : std::string{}, fsFolder, now));
    // The user registry files are only created when missing and never overwritten.
    for (const char* name : {"user.reg", "userdef.reg"}) {
        if (!fs::exists(prefix / name))
            WriteFile(prefix / name, kRegHeader + "\n;; All keys relative to \\\\User\\\\.Default\n\n#arch=win32\n");
    }

    InstallResult result;
    // The simulator folder, created part by part so that existing parts keep their spelling.
    fs::path dir = prefix / ("drive_" + drive);
    // substr(2) drops the drive letter and colon. Each part goes through Child before being
    // created, so an existing differently-cased folder is reused.
    for (const auto& part : SplitPath(fsFolder.substr(2))) {
        dir = Child(dir, part);
        fs::create_directories(dir);
    }
    result.fsFolder = dir;
    fs::create_directories(Child(dir, kModules));
    // The case-insensitive check means an existing file of any case is kept; otherwise a short
    // text file is written under that exact name.
    if (!fs::exists(Child(dir, "FS2002.exe"))) WriteFile(dir / "FS2002.exe", "MZ stand-in of the simulator\r\n");

    const fs::path flights = Child(Child(dir, kFlights), kMyFlights);
    fs::create_directories(flights);
    // Routes whose identifiers do not resolve are skipped and left out of result.plans.
    for (const auto& r : BuiltInRoutes()) {
        const auto plan = PlanFromRoute(r);
        if (!plan) continue;
        // Plans and aircraft.cfg files are rewritten on every install.
        WriteFile(Child(flights, r.name + ".PLN"), PlanText(*plan));
        result.plans.push_back(r.name + ".PLN");
    }

    const fs::path aircraft = Child(dir, kAircraft);
    for (const auto& a : BuiltInAircraft()) {
        const fs::path folder = Child(aircraft, a.folder);
        fs::create_directories(folder);
        WriteFile(Child(folder, "aircraft.cfg"), AircraftCfgText(a));
    }
    // A folder without aircraft.cfg, which the client passes over.
    const fs::path spare = Child(aircraft, "Texture_Backup");
    fs::create_directories(spare);
    // The readme gives the folder content without being an aircraft file.
    WriteFile(Child(spare, "readme.txt"), "Spare textures; no aircraft here.\r\n");
    return result;
}

FlightFileWriter::FlightFileWriter(fs::path file, int halfWrittenEvery, std::uint32_t seed)
    : file_(std::move(file)), every_(halfWrittenEvery), rng_(seed) {}

bool FlightFileWriter::write(const std::string& bytes) {
    // The counter rises before the test, so with every_ of 3 the 3rd, 6th and 9th writes are cut.
    ++writes_;
    fs::create_directories(file_.parent_path());
    if (every_ > 0 && writes_ % every_ == 0 && bytes.size() > 4) {
        // Cut somewhere in the middle, whatever lies there.
        const std::size_t cut = bytes.size() / 4 + rng_() % (bytes.size() / 2);
        // Written straight into the target, not through the temporary file, so a reader sees the
        // short version in place.
        WriteFile(file_, bytes.substr(0, cut));
        return true;
    }
    // The temporary file sits in the same folder, so the rename stays on one file system and the
    // old file is replaced in one step.
    const fs::path tmp = file_.parent_path() / (file_.filename().string() + ".tmp");
    WriteFile(tmp, bytes);
    std::error_code ec;
    fs::rename(tmp, file_, ec);
    if (ec) throw std::runtime_error("cannot replace " + file_.string() + ": " + ec.message());
    return false;
}

}  // namespace fw::standin::sim
