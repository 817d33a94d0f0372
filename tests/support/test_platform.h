/*
 * Declares one test double for each platform service, together with TestPlatform, which owns them
 * all, and TestApp, which builds an App on them. Each double answers from public fields a test
 * fills beforehand and records what the program asked of it in other public fields. A test
 * therefore arranges, acts through the App and then reads the records. services() passes the
 * doubles into a platform::Services, and both timers run on the one VirtualTime.
 */
#pragma once
// Test doubles of every platform service, owned together; `services()` wires them for an App.
// Time is virtual: sleeps advance it and fire due timers; yields fire timers already due.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "platform/platform.h"
#include "platform/virtual/virtual_time.h"

namespace fw::test {

using VirtualTime = platform::VirtualTime;
using FakeTimer = platform::VirtualTimer;

struct HttpReply {
    std::string body;
    // A reply given only a body gets this 200 OK HTML header block.
    std::string headers = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
};

// Canned replies by address prefix (longest first), recorded requests.
class FakeHttp : public platform::HttpClient {
public:
    // Cancelling is only counted. fetch compares the count around onFetch to notice a cancel made
    // while the request is out.
    void cancel() override { ++cancels; }
    void setTimeoutSeconds(int s) override { timeout = s; }
    int timeoutSeconds() const override { return timeout; }
    std::string fetch(const std::string& url) override;
    std::string responseHeaders() const override { return lastHeaders; }
    // fetch has already answered by the time it returns, so no request is ever left running.
    bool stillExecuting() const override { return false; }

    // Replies for addresses that start with prefix; a queue is consumed one reply per fetch,
    // the last one staying.
    void reply(const std::string& prefix, HttpReply r) { replies[prefix] = {std::move(r)}; }
    // Setting a prefix again replaces its earlier queue, and an empty vector makes that prefix
    // answer nothing.
    void replySequence(const std::string& prefix, std::vector<HttpReply> rs) { replies[prefix] = std::move(rs); }
    // Each fetched address in order, exactly as passed, percent-encoding included.
    std::vector<std::string> requests;
    // The newest request with its percent-encoding undone: the address as the program built it.
    std::string lastRequestDecoded() const;
    std::vector<int> timeouts;  // the time-out in force at each fetch
    // fetch chooses among these prefixes by length, not by the map's sorted order.
    std::map<std::string, std::vector<HttpReply>> replies;
    // Headers of the last answered fetch, cleared whenever a fetch gets no reply.
    std::string lastHeaders;
    int timeout = 0;
    int cancels = 0;
    std::function<void(const std::string&)> onFetch;  // runs while the request is out
};

class FakePlayer : public platform::MediaPlayer {
public:
    void setVolume(int v) override { vol = v; }
    int volume() const override { return vol; }
    void setAutoStart(bool on) override { autoStart = on; }
    void setPlayCount(int c) override { playCount = c; }
    // played lists only the files opened while auto-start was on.
    void open(const std::string& p) override;
    void play() override { playing = true; }
    void stop() override {
        playing = false;
        ++stops;
    }
    void close() override {
        playing = false;
        file.clear();
        ++closes;
    }
    bool isPlaying() const override { return playing; }
    std::string fileName() const override { return file; }
    struct Played {
        std::string file;
        int volume;
    };
    std::vector<Played> played;
    std::string file;
    // playCount is only stored; stops and closes count calls.
    int vol = 0, playCount = 0, stops = 0, closes = 0;
    bool autoStart = false, playing = false;
};

class FakeBrowser : public platform::BrowserView {
public:
    void navigate(const std::string& u) override { urls.push_back(u); }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    void place(int l, int t, int w, int h) override { left = l, top = t, width = w, height = h; }
    // The address last navigated to, or empty before the first navigation.
    std::string currentUrl() const override { return urls.empty() ? std::string{} : urls.back(); }
    std::vector<std::string> urls;
    bool shown = false;
    int left = 0, top = 0, width = 0, height = 0;
};

class MemorySettings : public platform::SettingsStore {
public:
    std::string get(const std::string& app, const std::string& s, const std::string& k) const override;
    void set(const std::string& app, const std::string& s, const std::string& k, const std::string& v) override;
    std::map<std::string, std::string> values;  // "app/section/key"
    std::vector<std::string> writes;            // "section/key=value" in order
};

class FakeRegistry : public platform::Registry {
public:
    std::optional<std::string> readText(platform::RegistryRoot, const std::string& key,
                                        const std::string& name) const override;
    std::map<std::string, std::string> values;  // "key\\name"
};

// In-memory files: paths compared without regard to case, "\" and "/" alike.
class MemoryFiles : public platform::Files {
public:
    // Every lookup goes through Norm, so all these calls ignore case and slash direction.
    bool exists(const std::string& p) const override { return files.count(Norm(p)) != 0; }
    std::optional<std::string> readAll(const std::string& p) const override;
    bool writeAll(const std::string& p, const std::string& bytes) override;
    bool copy(const std::string& from, const std::string& to) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& p) override { return files.erase(Norm(p)) != 0; }
    std::optional<std::int64_t> length(const std::string& p) const override;
    std::vector<std::string> subfolders(const std::string& folder) const override;
    std::vector<std::string> filesIn(const std::string& folder) const override;
    // Paths are handed back unchanged.
    std::string hostPath(const std::string& p) const override { return p; }
    // put bypasses the read-only and full-folder checks and the error text, so a test can set up
    // files before it runs.
    void put(const std::string& p, const std::string& bytes) { files[Norm(p)] = {p, bytes}; }
    static std::string Norm(const std::string& p);
    // name holds the spelling from the latest writeAll, put or rename of the path, and subfolders
    // and filesIn return names in that spelling.
    struct Entry {
        std::string name;  // as first written
        std::string bytes;
    };
    // Keyed by Norm of the path.
    std::map<std::string, Entry> files;
    std::vector<std::string> readOnlyFolders;  // writes below these fail ("Permission denied")
    std::vector<std::string> fullFolders;      // writes below these stop half-way ("No space left on device")
    std::vector<std::string> reads;            // paths read, in order
};

// A record of one box shown. For an input box, input is true and the buttons and icon are fixed by
// ScriptedDialogs::input.
struct DialogRecord {
    std::string text;
    platform::Buttons buttons;
    platform::Icon icon;
    std::string title;
    bool input = false;
    platform::DefaultButton defaultButton = platform::DefaultButton::First;
};

// Scripted answers; every box is recorded. Without a scripted answer, the default button.
class ScriptedDialogs : public platform::Dialogs {
public:
    platform::Answer message(const std::string& text, platform::Buttons b, platform::Icon i, const std::string& title,
                             platform::DefaultButton d) override;
    std::string input(const std::string& prompt, const std::string& title, const std::string& def) override;
    // Message boxes take answers one each, front first; input boxes take from inputs instead.
    std::deque<platform::Answer> answers;
    std::deque<std::string> inputs;
    std::vector<DialogRecord> shown;
    // Runs right after a box is recorded and before its answer is taken.
    std::function<void(const DialogRecord&)> onShow;
};

class FakeRandom : public platform::Random {
public:
    // Seeding is only counted; next() does not depend on it.
    void seedFromClock() override { ++seeds; }
    double next() override;
    std::deque<double> values;  // consumed in order; 0 when exhausted
    int seeds = 0;
};

class FakeInstance : public platform::Instance {
public:
    // other says whether another copy is reported as running; activated records each caption
    // passed.
    bool anotherRunning() override { return other; }
    void activateOther(const std::string& caption) override { activated.push_back(caption); }
    bool other = false;
    std::vector<std::string> activated;
};

class FakeProcess : public platform::Process {
public:
    // Ending is only recorded, so the test keeps running and code after the call still executes.
    void endNow(int code) override { ended = true, endCode = code; }
    void closeMainWindow() override { closeRequested = true; }
    bool ended = false, closeRequested = false;
    int endCode = 0;
};

class FakeShell : public platform::Shell {
public:
    void openUrl(const std::string& u) override { opened.push_back(u); }
    // Every run is recorded and reported as successful.
    bool run(const std::string& p) override {
        ran.push_back(p);
        return true;
    }
    void trayAdd(const std::string& tip, std::function<void(const std::string&)> cb) override;
    void traySetTip(const std::string& tip) override { trayTip = tip; }
    void trayRemove() override { tray = false; }
    bool trayVisible() const override { return tray; }
    // Setting noNotificationArea makes the tray report itself unavailable, while trayAdd still
    // records.
    bool trayAvailable() const override { return !noNotificationArea; }
    std::vector<std::string> opened, ran;
    bool noNotificationArea = false;
    std::string trayTip;
    bool tray = false;
    int trayAdds = 0;
    std::function<void(const std::string&)> trayCallback;
};

class FakeWindows : public platform::WindowManager {
public:
    void setTopmost(const std::string& form, bool on) override { topmost[form] = on; }
    // Each key is recorded as "title:key", and sending always reports success.
    bool sendKeyToWindow(const std::string& title, char key) override {
        keys.push_back(title + ":" + key);
        return true;
    }
    int screenWidthTwips() const override { return screenW; }
    int screenHeightTwips() const override { return screenH; }
    std::map<std::string, bool> topmost;
    std::vector<std::string> keys;
    int screenW = 19200, screenH = 14400;
};

// Everything together.
struct TestPlatform {
    TestPlatform();
    // time is declared before the timers, which take it in their initialisers, so it must stay
    // above them.
    VirtualTime time;
    // Three separate clients, so each service's requests and replies are kept apart.
    FakeHttp webPages, downloads, reports;
    FakePlayer interfaceSounds, ambientSounds;
    FakeBrowser browser;
    MemorySettings settings;
    FakeRegistry registry;
    MemoryFiles files;
    ScriptedDialogs dialogs;
    FakeRandom random;
    // Both timers run on the one virtual clock.
    FakeTimer tickTimer{time}, intervalTimer{time};
    FakeInstance instance;
    FakeProcess process;
    FakeShell shell;
    FakeWindows windows;
    platform::Services services();
};

// A ready App on test doubles: program folder "C:\FLW", FS2002 at "C:\FS2002".
struct TestApp {
    // Builds on TestConfig().
    TestApp();
    explicit TestApp(Config cfg);
    // Members are constructed in declaration order, so svc can use p and app can use svc; this
    // order must stay.
    TestPlatform p;
    platform::Services svc;
    App app;
};

Config TestConfig();

}  // namespace fw::test
