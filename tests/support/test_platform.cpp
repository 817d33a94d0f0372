/*
 * Implements the test doubles wherever they do more than store a field: web replies chosen by the
 * longest matching address prefix, an in-memory file store keyed by a case-folded path, scripted
 * dialog and random answers, and the wiring of every double into one platform::Services. Tests
 * fill the doubles' public fields with replies, files or answers before acting. Afterwards they
 * read back the recorded requests, writes and boxes. TestApp builds the platform first, then the
 * services from it, then the App on those services.
 */
#include "test_platform.h"

#include <algorithm>

#include "common/text.h"

namespace fw::test {

// Each "%XY" becomes the byte with hexadecimal value XY, so "a%20b" gives "a b". A '%' with fewer
// than two characters after it is kept as it is, and a '+' stays a '+'.
std::string FakeHttp::lastRequestDecoded() const {
    const std::string& wire = requests.back();
    std::string plain;
    for (std::size_t i = 0; i < wire.size(); ++i) {
        if (wire[i] == '%' && i + 2 < wire.size()) {
            plain += static_cast<char>(std::stoi(wire.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += wire[i];
        }
    }
    return plain;
}

// The address and the time-out are recorded first, so a request that is cancelled or gets no reply
// still shows in requests and timeouts.
std::string FakeHttp::fetch(const std::string& url) {
    requests.push_back(url);
    timeouts.push_back(timeout);
    // Whatever runs while the request is out (onFetch stands for the window events served then)
    // and cancels this client ends the request: nothing comes back, as with the real client.
    const int cancelsBefore = cancels;
    if (onFetch) onFetch(url);
    // onFetch may call cancel(). Comparing against the count taken before onFetch tells whether
    // this very request was cancelled.
    if (cancels != cancelsBefore) {
        lastHeaders.clear();
        return {};
    }
    const std::vector<HttpReply>* best = nullptr;
    std::size_t bestLen = 0;
    std::string bestKey;
    for (auto& [prefix, rs] : replies) {
        if (text::StartsWith(url, prefix) && prefix.size() >= bestLen) {
            best = &rs;
            bestLen = prefix.size();
            bestKey = prefix;
        }
    }
    // No matching prefix, or an empty sequence, gives an empty body and empty headers, the same as
    // a cancelled request.
    if (best == nullptr || best->empty()) {
        lastHeaders.clear();
        return {};
    }
    // The queue is looked up again by key to get a mutable one. Its front is removed unless it is
    // the last, so the sequence A, B answers A, then B, then B again on every later fetch.
    auto& rs = replies[bestKey];
    HttpReply r = rs.front();
    if (rs.size() > 1) rs.erase(rs.begin());
    lastHeaders = r.headers;
    return r.body;
}

// Without auto-start, opening only sets the file. With auto-start, the sound counts as playing and
// is added to played with the volume set at that moment; play() never adds to played.
void FakePlayer::open(const std::string& p) {
    file = p;
    if (autoStart) {
        playing = true;
        played.push_back({p, vol});
    }
}

// An unset key reads as an empty string, so it cannot be told apart from one set to "".
std::string MemorySettings::get(const std::string& app, const std::string& s, const std::string& k) const {
    auto it = values.find(app + "/" + s + "/" + k);
    return it == values.end() ? std::string{} : it->second;
}

void MemorySettings::set(const std::string& app, const std::string& s, const std::string& k, const std::string& v) {
    values[app + "/" + s + "/" + k] = v;
    // writes leaves out the app name and keeps every write in order, repeats included.
    writes.push_back(s + "/" + k + "=" + v);
}

// The root is ignored: the same key and name give the same value under any root.
std::optional<std::string> FakeRegistry::readText(platform::RegistryRoot, const std::string& key,
                                                  const std::string& name) const {
    auto it = values.find(key + "\\" + name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// Folds case with text::LCase and turns every '/' into '\', so "C:/FLW/Data.txt" and
// "c:\flw\DATA.TXT" share one key.
std::string MemoryFiles::Norm(const std::string& p) {
    std::string s = text::LCase(p);
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::optional<std::string> MemoryFiles::readAll(const std::string& p) const {
    // The const_cast lets a const read still record the path. The path is recorded as given, even
    // when the file is missing.
    const_cast<MemoryFiles*>(this)->reads.push_back(p);
    auto it = files.find(Norm(p));
    if (it == files.end()) return std::nullopt;
    return it->second.bytes;
}

bool MemoryFiles::writeAll(const std::string& p, const std::string& bytes) {
    const std::string n = Norm(p);
    error_.clear();
    // Read-only folders are checked before full ones. A path under both fails with "Permission
    // denied" and nothing is stored.
    for (const auto& ro : readOnlyFolders) {
        if (text::StartsWith(n, Norm(ro))) {
            error_ = "Permission denied";
            return false;
        }
    }
    for (const auto& full : fullFolders) {
        if (text::StartsWith(n, Norm(full))) {
            // The integer half of the size is kept: a 7-byte write to a full folder stores 3 bytes
            // and returns false.
            files[n] = {p, bytes.substr(0, bytes.size() / 2)};  // what got written before the disk was full
            error_ = "No space left on device";
            return false;
        }
    }
    // The stored name becomes this write's spelling of the path, even when the file already
    // existed.
    files[n] = {p, bytes};
    return true;
}

// A missing source gives false. An existing destination is replaced without a check, and the entry
// takes the spelling of to.
bool MemoryFiles::rename(const std::string& from, const std::string& to) {
    auto it = files.find(Norm(from));
    if (it == files.end()) return false;
    Entry e = it->second;
    files.erase(it);
    e.name = to;
    files[Norm(to)] = e;
    return true;
}

bool MemoryFiles::copy(const std::string& from, const std::string& to) {
    auto it = files.find(Norm(from));
    if (it == files.end()) return false;
    const std::string bytes = it->second.bytes;
    // The copy goes through writeAll, so a read-only or full destination folder refuses or cuts it
    // just as it would a write.
    return writeAll(to, bytes);
}

std::optional<std::int64_t> MemoryFiles::length(const std::string& p) const {
    auto it = files.find(Norm(p));
    if (it == files.end()) return std::nullopt;
    return static_cast<std::int64_t>(it->second.bytes.size());
}

// Folders exist here only as parts of file paths, so a folder is listed only when some file lies
// below it. Files directly in folder have no backslash left in rest and are skipped.
std::vector<std::string> MemoryFiles::subfolders(const std::string& folder) const {
    const std::string base = Norm(folder) + "\\";
    std::vector<std::string> out;
    for (const auto& [k, e] : files) {
        if (!text::StartsWith(k, base)) continue;
        const std::string rest = k.substr(base.size());
        const auto slash = rest.find('\\');
        if (slash == std::string::npos) continue;
        // Keep the name's case as first written.
        const std::string orig = e.name.substr(e.name.size() - rest.size(), slash);
        if (std::find_if(out.begin(), out.end(),
                         [&](const std::string& o) { return text::LCase(o) == text::LCase(orig); }) == out.end())
            out.push_back(orig);
    }
    return out;
}

// Lists only files directly in folder, each with its stored spelling; files inside subfolders are
// left out.
std::vector<std::string> MemoryFiles::filesIn(const std::string& folder) const {
    const std::string base = Norm(folder) + "\\";
    std::vector<std::string> out;
    for (const auto& [k, e] : files) {
        if (!text::StartsWith(k, base)) continue;
        const std::string rest = k.substr(base.size());
        if (rest.find('\\') != std::string::npos) continue;
        out.push_back(e.name.substr(e.name.size() - rest.size()));
    }
    return out;
}

platform::Answer ScriptedDialogs::message(const std::string& text, platform::Buttons b, platform::Icon i,
                                          const std::string& title, platform::DefaultButton d) {
    // The box is recorded before onShow runs and before an answer is taken, so onShow can inspect
    // it or queue the answer for this very box.
    shown.push_back({text, b, i, title, false, d});
    if (onShow) onShow(shown.back());
    if (!answers.empty()) {
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    return platform::DefaultAnswer(b, d);
}

std::string ScriptedDialogs::input(const std::string& prompt, const std::string& title, const std::string& def) {
    // An input box is recorded as OK/Cancel with no icon and the first button as default, with
    // input set so tests can tell it from a message box.
    shown.push_back({prompt, platform::Buttons::OKCancel, platform::Icon::None, title, true});
    if (onShow) onShow(shown.back());
    if (!inputs.empty()) {
        auto s = inputs.front();
        inputs.pop_front();
        return s;
    }
    // With no scripted input, the caller's default text is returned.
    return def;
}

double FakeRandom::next() {
    // Once the queue is empty, every further call yields 0.0 rather than failing.
    if (values.empty()) return 0.0;
    const double v = values.front();
    values.pop_front();
    return v;
}

// The callback is kept so a test can call trayCallback itself. trayAdds counts every add, so a
// second add without a remove shows up.
void FakeShell::trayAdd(const std::string& tip, std::function<void(const std::string&)> cb) {
    tray = true;
    trayTip = tip;
    trayCallback = std::move(cb);
    ++trayAdds;
}

TestPlatform::TestPlatform() = default;

// Aggregate initialisation binds these by position to the fields of Services, and time fills two
// neighbouring slots. Doubles of the same type, such as the three FakeHttp or the two timers,
// would swap silently if reordered instead of failing to compile.
platform::Services TestPlatform::services() {
    return platform::Services{
        webPages, downloads, interfaceSounds, ambientSounds, browser,  settings, registry, files,   dialogs, time,
        time,     random,    tickTimer,       intervalTimer, instance, process,  shell,    windows, reports};
}

// Every address is a .test host, which is what FakeHttp replies are keyed by. The folders are
// Windows-style strings that MemoryFiles stores as given.
Config TestConfig() {
    Config c;
    c.serverBase = "http://sv.test";
    c.mapBase = "http://map.test";
    c.boxOfficeBase = "http://movies.test";
    c.weatherBase = "http://weather.test";
    c.timeDistanceBase = "http://td.test";
    c.programFolder = "C:\\FLW";
    c.dataFolder = "C:\\Users\\pilot\\Flightwire";
    return c;
}

TestApp::TestApp() : TestApp(TestConfig()) {}

// svc is built from p, and app is built from svc. The simulator folder is set only after the App
// has been constructed.
TestApp::TestApp(Config cfg) : svc(p.services()), app(svc, std::move(cfg)) {
    app.install.simulatorFolder = "C:\\FS2002";
}

}  // namespace fw::test
