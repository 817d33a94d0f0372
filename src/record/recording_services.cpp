// The decorators through which the recorder watches the program: the flight file and plans as
// read, the answers given, the services' replies, and the settings as they would be saved.
#include <map>

#include "common/text.h"
#include "core/stored_keys.h"
#include "monitor/sending.h"
#include "record/recorder.h"
#include "settings/settings.h"

namespace fw::record {

namespace {

class RecordingFiles : public platform::Files {
public:
    explicit RecordingFiles(platform::Files& inner) : inner_(inner) {}
    // Null until RecordingServices::attach; while it is null, every read passes through
    // unrecorded.
    Recorder* recorder = nullptr;
    bool exists(const std::string& p) const override { return inner_.exists(p); }
    std::optional<std::string> readAll(const std::string& p) const override {
        auto bytes = inner_.readAll(p);
        seen(p, bytes ? &*bytes : nullptr);
        return bytes;
    }
    // The report comes after the wrapped read, so on success the recorder sees the bytes just read
    // into the caller's string, and on failure it gets null whatever the string holds.
    bool readInto(const std::string& p, std::string& bytes) const override {
        const bool ok = inner_.readInto(p, bytes);
        seen(p, ok ? &bytes : nullptr);
        return ok;
    }
    // The tick's reads of the flight file: the recorder holds the buffer read, without a copy.
    std::optional<SharedBytes> readShared(const std::string& p) const override {
        return sharedSeen(p, inner_.readShared(p));
    }
    std::optional<SharedBytes> readSharedAgain(const std::string& p) const override {
        return sharedSeen(p, inner_.readSharedAgain(p));
    }
    // Each change passes on the wrapped service's reason for a failure (lastError).
    bool writeAll(const std::string& p, const std::string& b) override { return Forward(inner_.writeAll(p, b)); }
    bool writeReplacing(const std::string& p, const std::string& b) override {
        return Forward(inner_.writeReplacing(p, b));
    }
    bool copy(const std::string& f, const std::string& t) override { return Forward(inner_.copy(f, t)); }
    bool rename(const std::string& f, const std::string& t) override { return Forward(inner_.rename(f, t)); }
    bool remove(const std::string& p) override { return Forward(inner_.remove(p)); }
    std::optional<std::int64_t> length(const std::string& p) const override { return inner_.length(p); }
    std::optional<platform::FileStamp> stamp(const std::string& p) const override { return inner_.stamp(p); }
    std::vector<std::string> subfolders(const std::string& f) const override { return inner_.subfolders(f); }
    std::vector<std::string> filesIn(const std::string& f) const override { return inner_.filesIn(f); }
    std::string hostPath(const std::string& p) const override { return inner_.hostPath(p); }

private:
    // Takes the buffer by value and returns that same buffer, so the caller gets the wrapped
    // service's buffer while the recorder holds a reference to it; the flight test is made before
    // the plan test.
    std::optional<SharedBytes> sharedSeen(const std::string& p, std::optional<SharedBytes> bytes) const {
        if (recorder) {
            if (IsFlightFilePath(p))
                recorder->flightRead(bytes);
            else if (IsPlanFilePath(p))
                recorder->planRead(p, bytes ? &bytes->str() : nullptr);
        }
        return bytes;
    }
    // A read outside the shared buffers (none of the tick's): the recorder is given a copy of a flight file.
    void seen(const std::string& p, const std::string* bytes) const {
        if (!recorder) return;
        if (IsFlightFilePath(p))
            recorder->flightRead(bytes ? std::optional<SharedBytes>(*bytes) : std::nullopt);
        else if (IsPlanFilePath(p))
            recorder->planRead(p, bytes);
    }
    // Copies the wrapped service's lastError into error_ after every change, whether it succeeded
    // or not, then returns the change's own result.
    bool Forward(bool ok) {
        error_ = inner_.lastError();
        return ok;
    }
    platform::Files& inner_;
};

class RecordingDialogs : public platform::Dialogs {
public:
    explicit RecordingDialogs(platform::Dialogs& inner) : inner_(inner) {}
    Recorder* recorder = nullptr;
    platform::Answer message(const std::string& text, platform::Buttons buttons, platform::Icon icon,
                             const std::string& title, platform::DefaultButton defaultButton) override {
        // The box is recorded only after it returns, once the answer is known.
        const platform::Answer a = inner_.message(text, buttons, icon, title, defaultButton);
        // The answer's enum value is the index into these names, which are the words the
        // timeline's answer lines use.
        static const char* const kNames[] = {"OK", "Cancel", "Yes", "No"};
        if (recorder) recorder->answered(kNames[static_cast<int>(a)]);
        return a;
    }
    std::string input(const std::string& prompt, const std::string& title, const std::string& defaultText) override {
        std::string a = inner_.input(prompt, title, defaultText);
        // An input box's text is recorded as it is, empty text included; ParseTimeline accepts an
        // answer line with no argument.
        if (recorder) recorder->answered(a);
        return a;
    }

private:
    platform::Dialogs& inner_;
};

class RecordingHttp : public platform::HttpClient {
public:
    RecordingHttp(platform::HttpClient& inner, const Config& cfg) : inner_(inner), cfg_(cfg) {}
    Recorder* recorder = nullptr;
    void cancel() override { inner_.cancel(); }
    void setTimeoutSeconds(int s) override { inner_.setTimeoutSeconds(s); }
    int timeoutSeconds() const override { return inner_.timeoutSeconds(); }
    // Recorded after the body arrives. The service is the one whose base address is the longest
    // prefix of the url, or empty for none. A report counts as accepted when the body contains the
    // monitor's acceptance text.
    std::string fetch(const std::string& url) override {
        std::string body = inner_.fetch(url);
        if (recorder)
            recorder->fetched(ServiceOf(cfg_, url), url, text::Contains(body, monitor::kReportAccepted), body.empty());
        return body;
    }
    std::string responseHeaders() const override { return inner_.responseHeaders(); }
    bool stillExecuting() const override { return inner_.stillExecuting(); }

private:
    platform::HttpClient& inner_;
    const Config& cfg_;
};

// The program's waits, which a replay waits too (its clock moves by them).
class RecordingLoop : public platform::EventLoop {
public:
    explicit RecordingLoop(platform::EventLoop& inner) : inner_(inner) {}
    Recorder* recorder = nullptr;
    void yield() override { inner_.yield(); }
    // Reported after the wrapped sleep returns, with the milliseconds asked for; yields are not
    // reported, since they do not move a replay's clock.
    void sleepMs(int ms) override {
        inner_.sleepMs(ms);
        if (recorder) recorder->waited(ms);
    }

private:
    platform::EventLoop& inner_;
};

// Passes everything through, mirroring what it reads and writes; while capturing, writes go to
// the mirror only (the settings as they would be saved, without saving them).
class RecordingSettings : public platform::SettingsStore {
public:
    explicit RecordingSettings(platform::SettingsStore& inner) : inner_(inner) {}
    // While capturing, a value already in the mirror wins over the store, so the save reads back
    // what it just wrote. Otherwise the store answers and a non-empty value is mirrored. An empty
    // value is not mirrored, so a key only ever read as empty stays out of ini().
    std::string get(const std::string& app, const std::string& section, const std::string& key) const override {
        if (capturing) {
            auto it = mirror_.find({section, key});
            if (it != mirror_.end()) return it->second;
        }
        std::string v = inner_.get(app, section, key);
        if (!v.empty()) mirror_[{section, key}] = v;
        return v;
    }
    void set(const std::string& app, const std::string& section, const std::string& key,
             const std::string& value) override {
        // The mirror is updated even while capturing. A change is judged against the mirror, not
        // the store, so setting a key to the value it already holds there notifies nothing.
        auto& mirrored = mirror_[{section, key}];
        const bool changed = mirrored != value;
        mirrored = value;
        if (capturing) return;
        inner_.set(app, section, key, value);
        // The settings window's share; the program's own keys (ground time, last airport...) follow from
        // the flight, and the main window's switches are clicks.
        if (changed && recorder && section == settings::keys::kSettingsSection) recorder->settingsChanged();
    }
    void flush() override { inner_.flush(); }
    // The map orders entries by section and then key, so each section appears once. For example,
    // (A,x)=1, (A,y)=2 and (B,z)=3 give the lines [A], x=1, y=2, a blank line, [B], z=3. Values
    // pass through text::ToUtf8.
    std::string ini() const {
        std::string out, section;
        for (const auto& [k, v] : mirror_) {
            if (k.first != section) {
                section = k.first;
                out += (out.empty() ? "[" : "\n[") + section + "]\n";
            }
            out += k.second + "=" + text::ToUtf8(v) + "\n";
        }
        return out;
    }
    bool capturing = false;
    Recorder* recorder = nullptr;

private:
    platform::SettingsStore& inner_;
    mutable std::map<std::pair<std::string, std::string>, std::string> mirror_;
};

}  // namespace

// Each decorator keeps a reference to the matching service in s. inner is a copy of s, so that
// services() can pass the undecorated members through.
struct RecordingServices::Impl {
    Impl(const platform::Services& s, const Config& cfg)
        : inner(s),
          files(s.files),
          dialogs(s.dialogs),
          webPages(s.webPages, cfg),
          reports(s.reports, cfg),
          settings(s.settings),
          loop(s.loop) {}
    platform::Services inner;
    RecordingFiles files;
    RecordingDialogs dialogs;
    RecordingHttp webPages, reports;
    RecordingSettings settings;
    RecordingLoop loop;
};

RecordingServices::RecordingServices(const platform::Services& inner, const Config& cfg)
    : impl_(std::make_unique<Impl>(inner, cfg)) {}

RecordingServices::~RecordingServices() = default;

platform::Services RecordingServices::services() {
    const platform::Services& s = impl_->inner;
    // When the wrapped set uses one client for both pages and reports, both slots get the webPages
    // decorator, so they stay one object and each fetch is recorded once.
    const bool ownReportClient = &s.reports != &s.webPages;
    return {impl_->webPages,
            s.downloads,
            s.interfaceSounds,
            s.ambientSounds,
            s.mapBrowser,
            impl_->settings,
            s.registry,
            impl_->files,
            impl_->dialogs,
            s.clock,
            impl_->loop,
            s.random,
            s.tickTimer,
            s.intervalTimer,
            s.instance,
            s.process,
            s.shell,
            s.windows,
            ownReportClient ? static_cast<platform::HttpClient&>(impl_->reports) : impl_->webPages};
}

// A null recorder detaches every decorator and leaves settingsIni unset. The lambda holds raw
// pointers to this object's parts and to the recorder, so it may be called only while both exist.
void RecordingServices::attach(Recorder* recorder) {
    impl_->files.recorder = recorder;
    impl_->dialogs.recorder = recorder;
    impl_->webPages.recorder = recorder;
    impl_->reports.recorder = recorder;
    impl_->settings.recorder = recorder;
    impl_->loop.recorder = recorder;
    if (!recorder) return;
    Impl* impl = impl_.get();
    recorder->settingsIni = [impl, recorder] {
        // While capturing is set, the window-settings save writes into the mirror only: the store
        // is not written and settingsChanged is not called.
        impl->settings.capturing = true;
        Step(recorder->app(), [&] { settings::SaveWindowSettings(recorder->app()); });
        impl->settings.capturing = false;
        return impl->settings.ini();
    };
}

}  // namespace fw::record
