#pragma once
// The platform of the replay tool: no window system. Settings from an INI file, message boxes
// answered from a script (else with their default button) and printed, sounds and pages logged.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "platform/platform.h"
#include "replay/facts.h"

namespace fw::replay {

// An INI file in the settings store's shape ([Section] then key=value lines), read once; writes
// stay in memory (a replay never changes the pilot's file).
class IniSettings : public platform::SettingsStore {
public:
    explicit IniSettings(const std::string& path = {});
    // The store becomes the file's values (a settings change during the flight); false when it
    // cannot be read (the store is then left as it was).
    bool load(const std::string& path);
    std::string get(const std::string& app, const std::string& section, const std::string& key) const override;
    void set(const std::string& app, const std::string& section, const std::string& key,
             const std::string& value) override;
    bool loaded() const { return loaded_; }

private:
    std::map<std::string, std::string> values_;  // "section/key"
    bool loaded_ = false;
};

// Answers from the timeline (nextAnswer), then from a file, one per line: "OK", "Cancel", "Yes",
// "No", or any text for an input box; else the box's default button. Every box is one fact.
// The logic asks again until an answer suits it; a replay has no pilot to think again, so a box
// shown a second time in one moment (one tick, or Start) that would get the same answer as before
// can only loop: onRepeat is told, and the box is cancelled.
class ScriptedAnswers : public platform::Dialogs {
public:
    ScriptedAnswers(Facts& out, const std::string& path = {});
    std::function<std::optional<std::string>()> nextAnswer;
    platform::Answer message(const std::string& text, platform::Buttons buttons, platform::Icon icon,
                             const std::string& title, platform::DefaultButton defaultButton) override;
    std::string input(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    // A new moment begins: boxes asked before it may come back with the same answer.
    void newMoment() { asked_.clear(); }
    std::function<void(const std::string& why)> onRepeat;

private:
    // True (and onRepeat told) when this box already got this answer in the current moment.
    bool repeated(const std::string& box, const std::string& answer);
    std::optional<std::string> scripted();
    Facts& out_;
    std::deque<std::string> answers_;
    std::set<std::string> asked_;
};

// Sounds are not heard: what would play is printed, and it plays as long as the sound lasts on
// the replay's clock (the logic waits while a cabin announcement plays). lengthMs gives a file's
// length when it starts; nowMs reads the clock.
class LoggedPlayer : public platform::MediaPlayer {
public:
    LoggedPlayer(Facts& out, std::string name) : out_(out), name_(std::move(name)) {}
    void setVolume(int v) override { volume_ = v; }
    int volume() const override { return volume_; }
    void setAutoStart(bool on) override { autoStart_ = on; }
    void setPlayCount(int) override {}
    void open(const std::string& path) override;
    void play() override;
    void stop() override { endsAtMs_ = 0; }
    void close() override;
    bool isPlaying() const override;
    std::string fileName() const override { return file_; }

    std::function<std::int64_t(const std::string& path)> lengthMs;
    std::function<std::int64_t()> nowMs;

private:
    Facts& out_;
    std::string name_;
    std::string file_;
    int volume_ = 0;
    bool autoStart_ = false;
    std::int64_t endsAtMs_ = 0;  // on nowMs's clock; playing while the clock is before it
};

class NoBrowser : public platform::BrowserView {
public:
    void navigate(const std::string& url) override { url_ = url; }
    void show() override {}
    void hide() override {}
    void place(int, int, int, int) override {}
    std::string currentUrl() const override { return url_; }

private:
    std::string url_;
};

class NoRegistry : public platform::Registry {
public:
    std::optional<std::string> readText(platform::RegistryRoot, const std::string&, const std::string&) const override {
        return std::nullopt;
    }
};

class SeededRandom : public platform::Random {
public:
    void seedFromClock() override {}
    double next() override;

private:
    unsigned long long state_ = 88172645463325252ULL;
};

class SingleRun : public platform::Instance {
public:
    bool anotherRunning() override { return false; }
    void activateOther(const std::string&) override {}
};

class ReplayProcess : public platform::Process {
public:
    void endNow(int) override { ended = true; }
    void closeMainWindow() override { ended = true; }
    bool ended = false;
};

class NoShell : public platform::Shell {
public:
    void openUrl(const std::string&) override {}
    bool run(const std::string&) override { return false; }
    void trayAdd(const std::string&, std::function<void(const std::string&)>) override {}
    void traySetTip(const std::string&) override {}
    void trayRemove() override {}
    bool trayVisible() const override { return false; }
};

class NoWindows : public platform::WindowManager {
public:
    explicit NoWindows(Facts& out) : out_(out) {}
    void setTopmost(const std::string&, bool) override {}
    bool sendKeyToWindow(const std::string& title, char key) override;
    int screenWidthTwips() const override { return 1920 * 15; }
    int screenHeightTwips() const override { return 1080 * 15; }

private:
    Facts& out_;
};

}  // namespace fw::replay
