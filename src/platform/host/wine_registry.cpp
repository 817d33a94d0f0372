/*
 * Reads text values from a Wine prefix's registry files by scanning them line by line. readRaw
 * picks system.reg or user.reg by root and calls ReadFile, which finds the section whose
 * normalized key matches and then the value line, undoing escapes with Unquote. AppendCodePoint
 * turns \x escapes into Windows-1252 bytes. A machine-wide Software key that is missing is tried
 * again under Wow6432Node. readText adds mapDrivePath, which turns "X:\..." values into host paths
 * through the prefix's dosdevices links or, for drive C, its drive_c folder.
 */
#include "platform/host/wine_registry.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/text.h"

namespace fw::platform {
namespace fs = std::filesystem;
namespace {

// Key paths compare without regard to case, with "\" separators and no leading or trailing one.
std::string NormKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '/') c = '\\';
        // A leading separator and each repeated one are skipped: "/Software//Wine\" gives
        // "SOFTWARE\WINE" once the trailing one is popped.
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\') out.pop_back();
    return text::UCase(out);
}

// A code point of a "\x" escape as one Windows-1252 byte (anything outside it as "?").
void AppendCodePoint(std::string& out, unsigned long cp) {
    static const unsigned short high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // Code points below 0x80 and from 0xA0 to 0xFF are the same byte. The rest are looked up by
    // position, entry i standing for byte 0x80 + i, and zero entries never match.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out += static_cast<char>(cp);
        return;
    }
    for (int i = 0; i < 32; ++i) {
        if (high[i] != 0 && high[i] == cp) {
            out += static_cast<char>(0x80 + i);
            return;
        }
    }
    out += '?';
}

// Undoes the escapes of a quoted name or text, starting after the opening quote; stops at the
// closing quote. Returns the position after it, or npos when the quote is missing.
std::size_t Unquote(const std::string& line, std::size_t pos, std::string& out) {
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"') return pos;
        // A backslash that ends the line is kept as it is.
        if (c != '\\' || pos >= line.size()) {
            out += c;
            continue;
        }
        char e = line[pos++];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '0':
                out += '\0';
                break;
            case 'x': {
                unsigned long cp = 0;
                int digits = 0;
                // At most four hex digits are read, so "\x00e9z" gives 0xE9 and then 'z'. With no
                // digits cp stays 0 and a zero byte is appended.
                while (pos < line.size() && digits < 4 && std::isxdigit(static_cast<unsigned char>(line[pos]))) {
                    const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(line[pos])));
                    cp = cp * 16 + static_cast<unsigned long>(h <= '9' ? h - '0' : h - 'a' + 10);
                    ++pos;
                    ++digits;
                }
                AppendCodePoint(out, cp);
                break;
            }
            default:
                out += e;
                break;  // \\ and \" and anything else stand for themselves
        }
    }
    return std::string::npos;
}

// The key of a section line "[Key\\Path] 12345", unescaped.
std::optional<std::string> SectionKey(const std::string& line) {
    if (line.empty() || line[0] != '[') return std::nullopt;
    std::string key;
    std::size_t pos = 1;
    while (pos < line.size() && line[pos] != ']') {
        // A backslash takes the next byte literally, so a doubled one in the file gives a single
        // one in the key, and an escaped ']' does not end it.
        if (line[pos] == '\\' && pos + 1 < line.size()) ++pos;
        key += line[pos++];
    }
    // Without a closing bracket the line is not a section line.
    if (pos >= line.size()) return std::nullopt;
    return key;
}

// Reads the text value name in the key from one registry file. The value line is
// "name"="text" or "name"=str(2):"text"; "@" names the key's default value.
std::optional<std::string> ReadFile(const fs::path& file, const std::string& keyPath, const std::string& valueName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string wantedKey = NormKey(keyPath);
    const std::string wantedName = text::UCase(valueName);
    bool inKey = false;
    std::string line;
    while (std::getline(in, line)) {
        // Strips the carriage return of a file with CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Once the wanted block has been entered, the next section line ends the search.
            if (inKey) return std::nullopt;  // the key's block ended without the value
            auto key = SectionKey(line);
            inKey = key && NormKey(*key) == wantedKey;
            continue;
        }
        if (!inKey || line.empty()) continue;
        std::string name;
        std::size_t pos;
        if (line[0] == '@') {
            pos = 1;
        } else if (line[0] == '"') {
            pos = Unquote(line, 1, name);
            if (pos == std::string::npos) continue;
        } else {
            continue;  // comments (#time=...) and continuation lines
        }
        // Names compare without regard to case; an "@" line leaves name empty, so it matches only
        // when valueName is empty.
        if (text::UCase(name) != wantedName && !(line[0] == '@' && valueName.empty())) continue;
        if (pos >= line.size() || line[pos] != '=') continue;
        ++pos;
        // The "str(2):" prefix is skipped; any other typed value, such as dword or hex, lacks the
        // opening quote and gives nothing.
        if (line.compare(pos, 7, "str(2):") == 0) pos += 7;
        if (pos >= line.size() || line[pos] != '"') return std::nullopt;  // not a text value
        std::string value;
        if (Unquote(line, pos + 1, value) == std::string::npos) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

// An empty prefix takes DefaultPrefix; trailing slashes are then removed, leaving "/" itself
// whole.
WineRegistry::WineRegistry(std::string prefix) : prefix_(prefix.empty() ? DefaultPrefix() : std::move(prefix)) {
    while (prefix_.size() > 1 && prefix_.back() == '/') prefix_.pop_back();
}

std::string WineRegistry::DefaultPrefix() {
    if (const char* p = std::getenv("WINEPREFIX"); p && *p) return p;
    const char* home = std::getenv("HOME");
    // Without HOME this gives "/.wine".
    return std::string(home && *home ? home : "") + "/.wine";
}

std::optional<std::string> WineRegistry::readRaw(RegistryRoot root, const std::string& keyPath,
                                                 const std::string& valueName) const {
    fs::path file;
    switch (root) {
        case RegistryRoot::LocalMachine:
            file = fs::path(prefix_) / "system.reg";
            break;
        case RegistryRoot::CurrentUser:
            file = fs::path(prefix_) / "user.reg";
            break;
        default:
            return std::nullopt;
    }
    if (auto v = ReadFile(file, keyPath, valueName)) return v;
    // A 32-bit program's machine-wide software keys live under Wow6432Node in a 64-bit prefix.
    const std::string norm = NormKey(keyPath);
    // A key "Software\Vendor\App" missing from system.reg is tried again as
    // "Software\Wow6432Node\Vendor\App". substr(9) drops the nine bytes of the leading
    // "Software\", and a key already under Wow6432Node is not retried.
    if (root == RegistryRoot::LocalMachine && text::StartsWith(norm, "SOFTWARE\\") &&
        !text::StartsWith(norm, "SOFTWARE\\WOW6432NODE\\"))
        return ReadFile(file, "Software\\Wow6432Node\\" + keyPath.substr(9), valueName);
    return std::nullopt;
}

std::optional<std::string> WineRegistry::readText(RegistryRoot root, const std::string& keyPath,
                                                  const std::string& valueName) const {
    auto v = readRaw(root, keyPath, valueName);
    // A missing value passes through without mapping.
    if (!v) return v;
    return mapDrivePath(*v);
}

std::string WineRegistry::mapDrivePath(const std::string& value) const {
    if (value.size() < 2 || value[1] != ':' || !std::isalpha(static_cast<unsigned char>(value[0]))) return value;
    if (value.size() > 2 && value[2] != '\\' && value[2] != '/') return value;  // "C:foo" is relative to a drive
    // Lower case matches the link names under dosdevices, such as "c:".
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(value[0])));
    std::error_code ec;
    fs::path root;
    fs::path link = fs::path(prefix_) / "dosdevices" / (std::string(1, drive) + ":");
    if (fs::exists(link, ec)) {
        // canonical follows the link to the host folder. When it fails, or there is no link, root
        // stays empty: drive C then falls back to drive_c, and any other drive comes back
        // unchanged.
        root = fs::canonical(link, ec);
        if (ec) root.clear();
    }
    if (root.empty()) {
        if (drive != 'c') return value;
        root = fs::path(prefix_) / "drive_c";
    }
    std::string out = root.string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    std::string rest = value.substr(2);
    for (char& c : rest)
        if (c == '\\') c = '/';
    // Repeated separators collapse: with prefix "/home/u/.wine" and no link, "C:\Program Files\X\"
    // gives "/home/u/.wine/drive_c/Program Files/X" once the trailing '/' is cut.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '/' && (out.back() == '/')) continue;
        out += rest[i];
    }
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace fw::platform
