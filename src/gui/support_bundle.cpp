/*
 * Builds the support bundle from the about text, the configuration, the settings file and the
 * messages, with password values blanked. It adds the newest flight folder's files, packs
 * everything as a ustar archive compressed by record::Gzip, and writes it under a ".part" name
 * before renaming it. Octal and Header make the 512-byte tar headers; PasswordEnd finds where a
 * value ends for WithoutPassword.
 */
#include "gui/support_bundle.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "record/gz.h"

namespace fw::app {
namespace {

namespace fs = std::filesystem;

// An octal number field of a tar header, NUL-terminated.
void Octal(char* field, std::size_t width, unsigned long long value) {
    // Zero-padded to width-1 digits, leaving room for the NUL: width 8 and 0644 give "0000644".
    std::snprintf(field, width, "%0*llo", static_cast<int>(width - 1), value);
}

void Header(std::string& out, const std::string& name, std::size_t size, std::time_t mtime) {
    char h[512] = {};
    std::string prefix, base = name;
    // A name over 100 bytes is cut at the last '/' at or before index 155: a 130-byte name with
    // '/' at 40 gives a 40-byte prefix and an 89-byte base.
    if (base.size() > 100) {  // ustar keeps longer paths as prefix "/" name
        const auto cut = name.rfind('/', 155);
        if (cut == std::string::npos || name.size() - cut - 1 > 100) throw std::runtime_error("path too long: " + name);
        prefix = name.substr(0, cut);
        base = name.substr(cut + 1);
    }
    std::memcpy(h, base.data(), base.size());
    Octal(h + 100, 8, 0644);
    Octal(h + 108, 8, 0);
    Octal(h + 116, 8, 0);
    Octal(h + 124, 12, size);
    Octal(h + 136, 12, static_cast<unsigned long long>(mtime));
    // Type flag '0' marks a regular file.
    h[156] = '0';
    std::memcpy(h + 257, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    std::memcpy(h + 345, prefix.data(), prefix.size());
    // The header is summed with the checksum field as eight spaces; six octal digits and a NUL
    // then go in, and the eighth byte stays a space.
    std::memset(h + 148, ' ', 8);  // the checksum counts its own field as spaces
    unsigned sum = 0;
    for (unsigned char c : h) sum += c;
    std::snprintf(h + 148, 8, "%06o", sum);
    out.append(h, sizeof h);
}

}  // namespace

std::string TarGz(const std::vector<ArchiveFile>& files, std::time_t mtime) {
    std::string tar;
    for (const ArchiveFile& f : files) {
        Header(tar, f.name, f.bytes.size(), mtime);
        tar += f.bytes;
        // Data is padded to a multiple of 512: 700 bytes get 324 zero bytes, and 1024 bytes get
        // none.
        tar.append((512 - f.bytes.size() % 512) % 512, '\0');
    }
    tar.append(1024, '\0');  // two empty blocks end the archive
    std::string gz = record::Gzip(tar);
    // An empty result from Gzip counts as a failure.
    if (gz.empty()) throw std::runtime_error("compression failed");
    return gz;
}

namespace {

// Where a password value that starts at from ends: at the end of its line, and inside an address
// (the key follows "?" or "&") also at the next "&key=", so that a password holding "&" is
// removed whole.
std::size_t PasswordEnd(const std::string& text, std::size_t from, bool inAddress) {
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos) end = text.size();
    if (!inAddress) return end;
    // An '&' marks the next parameter only if one or more letters, digits or underscores follow
    // it, then '='. In "pswrd=a&b&user=x" the first '&' is passed over, so "a&b" is removed whole.
    for (std::size_t amp = text.find('&', from); amp < end; amp = text.find('&', amp + 1)) {
        std::size_t k = amp + 1;
        while (k < end && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_')) ++k;
        if (k > amp + 1 && k < end && text[k] == '=') return amp;
    }
    return end;
}

}  // namespace

std::string WithoutPassword(std::string text) {
    static const std::string kKey = "pswrd";
    static const std::string kRemoved = "(removed)";
    std::size_t pos = 0;
    // Compares kKey case-insensitively at at; the loop condition keeps at+kKey.size() within text.
    auto lowerAt = [&](std::size_t at) {
        for (std::size_t i = 0; i < kKey.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[at + i])) != kKey[i]) return false;
        return true;
    };
    for (; pos + kKey.size() <= text.size(); ++pos) {
        if (!lowerAt(pos)) continue;
        std::size_t eq = pos + kKey.size();
        while (eq < text.size() && text[eq] == ' ') ++eq;
        if (eq >= text.size() || text[eq] != '=') continue;
        std::size_t from = eq + 1;
        while (from < text.size() && text[from] == ' ') ++from;
        const bool inAddress = pos > 0 && (text[pos - 1] == '?' || text[pos - 1] == '&');
        const std::size_t end = PasswordEnd(text, from, inAddress);
        text.replace(from, end - from, kRemoved);
        // pos is set to the last character of "(removed)", so the loop's ++ resumes after it and
        // the replacement is never scanned again. For "pswrd=abc\n", the value spans 6 to 9, and
        // scanning resumes at 15.
        pos = from + kRemoved.size() - 1;
    }
    return text;
}

std::string LastFlightFolder(const std::string& recordingsRoot) {
    std::error_code ec;
    fs::path newest;
    fs::file_time_type newestTime{};
    // Errors go into ec: a missing root yields an empty string. Equal times pick the larger path,
    // so the choice does not depend on iteration order.
    for (const auto& entry : fs::directory_iterator(recordingsRoot, ec)) {
        if (!entry.is_directory(ec)) continue;
        const auto t = entry.last_write_time(ec);
        if (ec) continue;
        if (newest.empty() || t > newestTime || (t == newestTime && entry.path() > newest)) {
            newest = entry.path();
            newestTime = t;
        }
    }
    return newest.string();
}

namespace {

// The flight's files as they lie, while the recorder may be compressing it: a ".part" (a file being
// written) is left out, and a file that went while it was read (a raw file whose ".gz" is now whole)
// is replaced by what the folder holds then.
void AddFlight(std::vector<ArchiveFile>& files, const fs::path& flight, const std::string& inside) {
    std::set<std::string> added;
    // At most three passes; a file that cannot be opened sets went and causes a rescan. Names
    // already added are skipped, so each file appears once.
    for (int pass = 0; pass < 3; ++pass) {
        std::error_code ec;
        std::vector<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(flight, ec))
            if (entry.is_regular_file(ec) && entry.path().extension() != ".part") paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        bool went = false;
        for (const fs::path& p : paths) {
            // Relative names use '/' separators, as tar expects.
            const std::string name = fs::relative(p, flight, ec).generic_string();
            if (added.count(name)) continue;
            std::ifstream in(p, std::ios::binary);
            if (!in) {
                went = true;
                continue;
            }
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // The flight's files also have password values removed.
            files.push_back({inside + name, WithoutPassword(bytes.str())});
            added.insert(name);
        }
        if (!went) return;
    }
}

}  // namespace

std::string SaveSupportBundle(const SupportInfo& info, const std::string& folder, const std::string& name,
                              std::time_t now) {
    std::vector<ArchiveFile> files;
    const std::string top = name + "/";
    files.push_back({top + "about.txt", info.about});
    files.push_back({top + "flightwire.conf", info.configuration});
    std::error_code ec;
    if (fs::is_regular_file(info.settingsFile, ec))
        files.push_back({top + fs::path(info.settingsFile).filename().string(),
                         WithoutPassword(record::ReadFileBytes(info.settingsFile).value_or(""))});
    std::string messages;
    for (const std::string& line : info.messages) messages += line + "\n";
    files.push_back({top + "messages.log", WithoutPassword(messages)});
    if (const std::string flight = LastFlightFolder(info.recordingsRoot); !flight.empty())
        AddFlight(files, flight, top + "last-flight/" + fs::path(flight).filename().string() + "/");

    const std::string archive = TarGz(files, now);
    const fs::path target = fs::path(folder) / (name + ".tar.gz");
    // The bundle is written under a ".part" name and then renamed, so the target name only ever
    // holds a whole archive.
    const fs::path partial = fs::path(target.string() + ".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        // A failed write throws and leaves the ".part" file behind.
        if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, target, ec);
    if (ec) throw std::runtime_error("cannot write " + target.string() + ": " + ec.message());
    return target.string();
}

}  // namespace fw::app
