#include "replay/replay.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "account/flight_type.h"
#include "account/send_interval.h"
#include "common/text.h"
#include "core/config.h"
#include "monitor/start_stop.h"
#include "monitor/tick.h"
#include "platform/native/native.h"
#include "platform/native/user_folders.h"
#include "platform/virtual/virtual_time.h"
#include "record/gz.h"
#include "record/pack.h"
#include "replay/facts.h"
#include "replay/replay_platform.h"
#include "replay/sound_length.h"
#include "replay/timeline_player.h"
#include "settings/settings.h"
#include "settings/settings_window.h"
#include "simdata/heading.h"
#include "startup/startup.h"

namespace fw::replay {

namespace fs = std::filesystem;
using record::Event;

namespace {

const char* kUsage =
    "usage: flightwire-replay --timeline FILE|DIR [--fs2002 DIR] [--server URL] [--settings FILE.ini]\n"
    "                         [--answers FILE] [--program-dir DIR] [--max-retries N] [--json]\n"
    "       flightwire-replay --fs2002 DIR [--flights DIR] [--interval-ms N] ...\n"
    "Plays a flight's timeline (a recording's folder, or a timeline file written by hand; the format\n"
    "is in the README) through the monitoring logic in virtual time: ticks at the recorded times,\n"
    "flight and plan files, clicks, answers and services going down or up at their moments. Without\n"
    "a timeline, the flight files of --flights (default: \"recording\" beside the FS2002 folder) are\n"
    "ticks --interval-ms apart. Services come from flightwire.conf and FLW_* as for the program;\n"
    "--server overrides the server. One fact a line (TICK, LINE, INFO, BUILT, SENT, MESSAGE, INPUT,\n"
    "SOUND, KEY, SETTINGS, END), fields TAB-separated with \\\\ \\r \\n \\t escaped; --json: one JSON object a line.\n"
    "The replay always ends:\n"
    "  - retries are bounded by a count: a report the server refuses is sent again at most\n"
    "    --max-retries times (default 5), its 20-second waits passing in virtual time with no real\n"
    "    pause; then the replay stops with an error (exit code 3);\n"
    "  - a message or input box that comes back in the same tick and would get the same answer as\n"
    "    before (the logic asking until it gets another) stops the replay with an error (exit code 3).\n";

std::string Style(const Control& c) {
    if (c.bold) return "attention";
    if (c.foreColor == colours::Green) return "green";
    return "normal";
}

// The configuration as the program takes it; the stand-in's defaults only where nothing is set.
// programFolderGuessed: nothing named the program folder; it is taken beside the FS2002 folder.
Config ReplayConfig(const Options& o, bool& programFolderGuessed) {
    Config cfg;
    config::ApplyConfigFiles(cfg, platform::ExecutableFolder(), platform::HostUserFolders().config);
    config::ApplyEnvironment(cfg, [](const char* name) { return std::getenv(name); });
    if (!o.serverBase.empty()) cfg.serverBase = o.serverBase;
    if (!o.programFolder.empty()) cfg.programFolder = o.programFolder;
    programFolderGuessed = cfg.programFolder.empty();
    if (programFolderGuessed) cfg.programFolder = fs::path(o.fs2002Folder).parent_path().string();
    return cfg;
}

// Plays the events in order. Between events virtual time passes (timers fire); a time earlier
// than the clock sets the clock back. While an action runs (a tick's waits, a click's), the lines
// after it happen during it, in their order, whenever the program may meet them (it yields, reads
// the flight file or a plan, fetches a page): a state line once the action has waited up to its
// time and the boxes of the answers above it were shown, a click once the clock passes it (a tick
// then is skipped). Answers belong to the boxes of the action before them; a box returns at its
// answer's time.
class Player {
public:
    Player(App& app, std::vector<Event> events, const fs::path& base, platform::VirtualTime& time, TimelineFiles& files,
           TimelineHttp& http, ManualTimer& tickTimer, Facts& out, bool earlyRecording)
        : app_(app),
          ev_(std::move(events)),
          base_(base),
          time_(time),
          files_(files),
          http_(http),
          tickTimer_(tickTimer),
          out_(out),
          early_(earlyRecording) {
        used_.assign(ev_.size(), false);
        time_.onYield = [this] { duringAction(); };
    }

    // The answer for the next box: the first unused answer after the running action, before the next one.
    // The box returns at the answer's time (the pilot took that long).
    std::optional<std::string> nextAnswer() {
        for (std::size_t i = answersFrom_; i < ev_.size() && !record::IsAction(ev_[i].kind); ++i) {
            if (ev_[i].kind != "answer" || used_[i]) continue;
            used_[i] = true;
            if (inAction_) {
                waitedInAction_ = true;
                const std::int64_t at = DiffSeconds(actionStart_, ev_[i].time) * 1000;
                if (at > waitedMs()) time_.run(at - waitedMs());
            }
            return ev_[i].arg;
        }
        return std::nullopt;
    }

    // What is left of the running action as the recording saw it: up to its last "seen" line (the
    // program's clock when it showed what the action did). 0 outside an action or without such a line.
    std::int64_t recordedRestOfActionMs() const {
        if (!inAction_) return 0;
        std::optional<DateTime> end;
        for (std::size_t i = actionIndex_ + 1; i < ev_.size() && !record::IsAction(ev_[i].kind); ++i)
            if (ev_[i].kind == "seen") end = ev_[i].time;
        if (!end) return 0;
        return std::max<std::int64_t>(0, DiffSeconds(actionStart_, *end) * 1000 - waitedMs());
    }

    // The program is about to read the flight file or a plan, or to fetch a page.
    void beforeLook() { duringAction(); }

    // Plays to the end; false when an event could not be played (error already written).
    bool play(const std::function<bool()>& stop) {
        while (next_ < ev_.size() && !stop()) {
            const Event& e = ev_[next_++];
            moveClockTo(e.time);
            if (!apply(e, next_ - 1)) return false;
        }
        return true;
    }

    std::function<void()> newMoment;
    // A settings file later in the timeline than the first: true when it was taken.
    std::function<bool(const std::string& path)> onSettings;
    int skipped = 0;

private:
    void moveClockTo(DateTime t) {
        if (t >= actionStart_ && t < lastActionEnd_) return;  // due during the last action: it is past
        const std::int64_t d = DiffSeconds(time_.now(), t);
        if (d > 0)
            time_.run(d * 1000);
        else if (d < 0)
            time_.start = time_.start.plusSeconds(d);  // the clock set back
    }

    // What the running action has waited on the replay's clock (its sleeps, its boxes' answers).
    std::int64_t waitedMs() const { return time_.ms - msAtActionStart_; }

    // True when the state line e is met now by the running action.
    bool stateDue(const Event& e) const {
        if (DiffSeconds(actionStart_, e.time) * 1000 <= waitedMs()) return true;
        if (!early_ || waitedInAction_ || waitedMs() > 0) return false;
        // A recording made before its lines carried the action's time plus its waits: a line the
        // action saw before it first waited is late by the network's time only; it is met at once
        // when it comes before the next action's moment (that action's own lines carry that).
        for (std::size_t i = next_; i < ev_.size(); ++i)
            if (record::IsAction(ev_[i].kind)) return e.time < ev_[i].time;
        return true;
    }

    void duringAction() {
        if (!inAction_ || dispatching_) return;
        dispatching_ = true;
        while (next_ < ev_.size()) {
            const Event& e = ev_[next_];
            if (record::IsAction(e.kind)) {
                if (!(e.time > actionStart_ && e.time <= time_.now())) break;
            } else if (e.kind == "answer") {
                if (!used_[next_]) break;  // its box has not been shown yet
            } else if (e.kind != "seen" && !stateDue(e)) {
                break;
            }
            const std::size_t i = next_++;
            if (ev_[i].kind == "tick")  // the program skips a tick that falls due while one runs
                out_.add("SKIPPED", {{"time", record::TimeText(ev_[i].time)}, {"why", "a tick was running"}});
            else
                apply(ev_[i], i);
        }
        dispatching_ = false;
    }

    std::string path(const std::string& arg) const {
        const fs::path p(arg);
        return (p.is_absolute() ? p : base_ / p).string();
    }

    bool fail(const Event& e, const std::string& why) {
        out_.add("ERROR", {{"line", std::to_string(e.line)}, {"error", why}});
        return false;
    }

    // Runs an action: the answers after its line are its boxes'.
    template <class F>
    void action(const Event& e, std::size_t index, F&& f) {
        const bool outer = !inAction_;
        const std::size_t answersBefore = answersFrom_;
        const DateTime startBefore = actionStart_;
        answersFrom_ = index + 1;
        if (outer) {
            actionStart_ = e.time;
            actionIndex_ = index;
            msAtActionStart_ = time_.ms;
            waitedInAction_ = false;
        }
        inAction_ = true;
        if (newMoment && outer) newMoment();
        Step(app_, f);
        if (outer) {
            inAction_ = false;
            lastActionEnd_ = time_.now();
        } else {
            answersFrom_ = answersBefore;
            actionStart_ = startBefore;
        }
    }

    static void ParseControl(const std::string& arg, std::string& name, int& index) {
        name = arg;
        index = -1;
        const auto open = arg.find('(');
        if (open != std::string::npos && arg.back() == ')') {
            name = arg.substr(0, open);
            index = static_cast<int>(text::Val(arg.substr(open + 1)));
        }
    }

    bool apply(const Event& e, std::size_t index) {
        if (e.kind == "flight" && e.arg == "-") {
            files_.flight.reset();  // the simulator's file could not be read
        } else if (e.kind == "flight") {
            auto bytes = reader_.read(base_.string(), e.arg);
            if (!bytes) return fail(e, "cannot read the flight file " + path(e.arg));
            files_.flight = std::move(bytes);
        } else if (e.kind == "plans") {
            if (!fs::is_directory(path(e.arg))) return fail(e, "no plan folder " + path(e.arg));
            files_.plansFolder = path(e.arg);
        } else if (e.kind == "settings" && firstSettingsRead_) {
            // The pilot changed the settings during the flight: the store holds the new ones from now on.
            out_.add("SETTINGS", {{"time", record::TimeText(e.time)}, {"file", e.arg}});
            if (!onSettings || !onSettings(path(e.arg))) return fail(e, "cannot read the settings " + path(e.arg));
        } else if (e.kind == "settings") {
            firstSettingsRead_ = true;  // read before the start
        } else if (e.kind == "down" || e.kind == "up") {
            if (!http_.setDown(e.arg, e.kind == "down")) return fail(e, "unknown service \"" + e.arg + "\"");
        } else if (e.kind == "tick") {
            // A tick that fell due while the last action still ran: the program skips it.
            if (e.time >= actionStart_ && e.time < lastActionEnd_) {
                ++skipped;
                out_.add("SKIPPED", {{"time", record::TimeText(e.time)}, {"why", "a tick was running"}});
                return true;
            }
            if (!tickTimer_.enabled()) {
                ++skipped;
                out_.add("SKIPPED", {{"time", record::TimeText(e.time)}, {"why", "monitoring is not running"}});
                return true;
            }
            action(e, index, [&] { tickTimer_.fire(); });
        } else if (e.kind == "click" || e.kind == "select") {
            std::string name, item;
            int controlIndex = -1;
            const auto sp = e.arg.find(' ');
            ParseControl(e.arg.substr(0, sp), name, controlIndex);
            if (sp != std::string::npos) item = e.arg.substr(sp + 1);
            Form& f = app_.frmFlightwire;
            if (!f.has(name, controlIndex)) return fail(e, "no control " + e.arg.substr(0, sp));
            out_.add(e.kind == "click" ? "CLICK" : "SELECT", {{"time", record::TimeText(e.time)}, {"control", e.arg}});
            if (e.kind == "click")
                action(e, index, [&] { f.click(name, controlIndex); });
            else
                action(e, index, [&] { f.selectItem(name, static_cast<int>(text::Val(item)), controlIndex); });
        }
        // "answer" is read by the boxes, "seen" is the program's own.
        return true;
    }

    App& app_;
    std::vector<Event> ev_;
    fs::path base_;
    record::RecordingReader reader_;
    platform::VirtualTime& time_;
    TimelineFiles& files_;
    TimelineHttp& http_;
    ManualTimer& tickTimer_;
    Facts& out_;
    std::vector<bool> used_;
    std::size_t next_ = 0;
    std::size_t answersFrom_ = 0;
    DateTime actionStart_;
    std::size_t actionIndex_ = 0;  // the running outer action's line
    DateTime lastActionEnd_;
    std::int64_t msAtActionStart_ = 0;
    bool waitedInAction_ = false;  // it slept or showed a box
    const bool early_;
    bool inAction_ = false;
    bool dispatching_ = false;
    bool firstSettingsRead_ = false;
};

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        auto count = [&](int& into, int least) {
            std::string n;
            if (!value(n) || n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 9)
                return false;
            into = std::stoi(n);
            return into >= least;
        };
        bool ok = true;
        if (a == "--timeline")
            ok = value(o.timeline);
        else if (a == "--fs2002")
            ok = value(o.fs2002Folder);
        else if (a == "--flights")
            ok = value(o.flightsFolder);
        else if (a == "--server")
            ok = value(o.serverBase);
        else if (a == "--settings")
            ok = value(o.settingsFile);
        else if (a == "--answers")
            ok = value(o.answersFile);
        else if (a == "--program-dir")
            ok = value(o.programFolder);
        else if (a == "--max-retries")
            ok = count(o.maxRetries, 0);
        else if (a == "--interval-ms")
            ok = count(o.intervalMs, 1000);
        else if (a == "--json")
            o.json = true;
        else if (a == "--help" || a == "-h") {
            err << kUsage;
            return false;
        } else {
            ok = false;
        }
        if (!ok) {
            err << "flightwire-replay: bad argument: " << a << "\n" << kUsage;
            return false;
        }
    }
    if (o.fs2002Folder.empty() && o.timeline.empty()) {
        err << "flightwire-replay: --timeline or --fs2002 is required\n" << kUsage;
        return false;
    }
    while (o.fs2002Folder.size() > 1 && (o.fs2002Folder.back() == '/' || o.fs2002Folder.back() == '\\'))
        o.fs2002Folder.pop_back();
    if (o.timeline.empty() && o.flightsFolder.empty())
        o.flightsFolder = (fs::path(o.fs2002Folder).parent_path() / "recording").string();
    return true;
}

std::vector<std::string> RecordedFlights(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Event> TimelineOfFlightFiles(const std::vector<std::string>& files, int intervalMs) {
    std::vector<Event> events;
    const DateTime start = DateTime::FromCivil(2026, 12, 12, 10, 0, 0);
    std::int64_t ms = 0;
    for (std::size_t i = 0; i < files.size(); ++i, ms += intervalMs) {
        const DateTime t = start.plusSeconds(ms / 1000);
        events.push_back({t, "flight", files[i], 0});
        events.push_back({t, i == 0 ? "click" : "tick", i == 0 ? "cmdStart" : "", 0});
    }
    return events;
}

int Run(const Options& optionsIn, std::ostream& stream) {
    Options o = optionsIn;
    Facts out(stream, o.json);
    auto error = [&](const std::string& why, int code) {
        out.add("ERROR", {{"error", why}});
        return code;
    };

    // The events: the timeline's, or a folder of flight files as ticks.
    std::vector<Event> events;
    fs::path base;
    bool earlyRecording = false;
    if (!o.timeline.empty()) {
        fs::path file = o.timeline;
        if (fs::is_directory(file)) file /= record::kTimelineFile;
        const auto bytes = record::ReadFileBytes(file.string());
        if (!bytes) return error("cannot read the timeline " + file.string(), kExitBadRecording);
        std::vector<std::string> errors;
        events = record::ParseTimeline(*bytes, errors);
        earlyRecording = bytes->rfind(record::kEarlyRecordingHeader, 0) == 0;
        for (const auto& e : errors) out.add("ERROR", {{"error", file.string() + ": " + e}});
        if (!errors.empty()) return kExitBadRecording;
        base = file.parent_path();
        for (const Event& e : events)
            if (e.kind == "settings" && o.settingsFile.empty()) {
                o.settingsFile = fs::path(e.arg).is_absolute() ? e.arg : (base / e.arg).string();
                break;
            }
    } else {
        const auto flights = RecordedFlights(o.flightsFolder);
        if (flights.empty()) return error("no recorded flight files in " + o.flightsFolder, kExitBadRecording);
        events = TimelineOfFlightFiles(flights, o.intervalMs);
    }
    if (events.empty()) return error("the timeline holds no event", kExitBadRecording);

    // Without an FS2002 folder, an empty one: the aircraft questions are answered from the timeline.
    std::string emptyFs;
    if (o.fs2002Folder.empty()) {
        const std::string unique = std::to_string(std::random_device{}());
        emptyFs = (fs::temp_directory_path() / ("flightwire-replay-" + unique) / "FS2002").string();
        fs::create_directories(fs::path(emptyFs) / "flights" / "myflts");
        fs::create_directories(fs::path(emptyFs) / "aircraft");
        o.fs2002Folder = emptyFs;
    }
    struct RemoveAfter {
        std::string dir;
        ~RemoveAfter() {
            std::error_code ec;
            if (!dir.empty()) fs::remove_all(fs::path(dir).parent_path(), ec);
        }
    } removeAfter{emptyFs};

    bool programFolderGuessed = false;
    const Config cfg = ReplayConfig(o, programFolderGuessed);
    platform::VirtualTime time(events.front().time);
    platform::NativeHttpClient http1([&time] { time.yield(); });
    platform::NativeHttpClient httpFtp([&time] { time.yield(); });
    TimelineHttp webPages(http1, out, cfg);
    LoggedPlayer interfaceSounds(out, "MPSoundBG"), ambientSounds(out, "MPSoundBG2");
    NoBrowser browser;
    IniSettings settings(o.settingsFile);
    NoRegistry registry;
    TimelineFiles files;
    if (programFolderGuessed) files.pilotsProgramFolder = cfg.programFolder;
    ScriptedAnswers dialogs(out, o.answersFile);
    SeededRandom random;
    ManualTimer tickTimer;
    platform::VirtualTimer intervalTimer(time);
    SingleRun instance;
    ReplayProcess process;
    NoShell shell;
    NoWindows windows(out);
    platform::Services svc{webPages,  httpFtp,       interfaceSounds, ambientSounds, browser, settings,
                           registry,  files,         dialogs,         time,          time,    random,
                           tickTimer, intervalTimer, instance,        process,       shell,   windows};
    App app(svc, cfg);

    if (!o.settingsFile.empty() && !settings.loaded())
        out.add("ERROR", {{"error", "cannot read settings " + o.settingsFile + " (empty settings used)"}});

    // A replay that could only loop stops: the logic's own loops end when the program closes.
    std::string stopped;
    auto stop = [&](const std::string& why) {
        if (stopped.empty()) stopped = why;
        app.closing = true;
    };
    dialogs.onRepeat = stop;
    webPages.maxRetries = o.maxRetries;
    webPages.onRefusals = stop;

    // Every fact of a tick, at its start and its end.
    int ticks = 0;
    bool tickRunning = false;
    webPages.tickNumber = [&] { return tickRunning ? ticks : 0; };
    app.observe.tickStarted = [&] {
        ++ticks;
        tickRunning = true;
        out.add("TICK", {{"tick", std::to_string(ticks)}, {"start", record::TimeText(time.now())}});
    };
    app.observe.reportBuilt = [&](const std::string& address) {
        out.add("BUILT", {{"tick", std::to_string(ticks)}, {"address", address}});
    };
    app.observe.tickEnded = [&] {
        tickRunning = false;
        const std::string n = std::to_string(ticks);
        for (int i = 0; i < 12; ++i) {
            const Control& c = app.ctl("lblfd", i);
            out.add("LINE", {{"tick", n}, {"line", std::to_string(i)}, {"style", Style(c)}, {"caption", c.text}});
        }
        out.add("INFO", {{"tick", n}, {"text", app.ctl("txtPilotInfo").text}});
    };

    // What start-up does for monitoring, without the simulator checks: the pilot's settings, the
    // variation grid, the timers, the open bids, the send interval.
    startup::WireHandlers(app);
    settings::LoadWindowSettings(app);
    app.install.simulatorFolder = o.fs2002Folder;
    app.layout.mainWindowLoaded = true;
    simdata::LoadMagneticVariationGrid(app);
    tickTimer.setEnabled(false);
    tickTimer.setInterval(12000);
    intervalTimer.setInterval(60000);
    intervalTimer.setEnabled(true);
    if (!app.pilot.userName.empty() && !app.pilot.password.empty() && app.pilot.pilotNumber != 0) {
        account::FetchOpenBids(app);
        for (const auto& bid : app.ctl("cmbOpenBids").items) out.add("BID", {{"route", bid}});
    }
    account::FetchSendInterval(app);
    out.add("INTERVAL", {{"minutes", std::to_string(app.schedule.sendIntervalMin)}});

    Player player(app, std::move(events), base, time, files, webPages, tickTimer, out, earlyRecording);
    files.beforeLook = [&] { player.beforeLook(); };
    webPages.beforeLook = [&] { player.beforeLook(); };
    player.newMoment = [&] { dialogs.newMoment(); };
    // As the settings window's OK leaves them: its share of the store in the preferences record.
    player.onSettings = [&](const std::string& file) {
        if (!settings.load(file)) return false;
        const bool windowWasLoaded = app.frmSettings.loaded;
        Step(app, [&] { settings::LoadSettingsSection(app); });
        if (!windowWasLoaded) settings::UnloadSettingsWindow(app);
        return true;
    };
    dialogs.nextAnswer = [&] { return player.nextAnswer(); };
    // A sound lasts as its file says; a file the replay lacks (or cannot measure) as long as the
    // recording says the action that played it ran on.
    for (LoggedPlayer* sound : {&interfaceSounds, &ambientSounds}) {
        sound->nowMs = [&time] { return time.ms; };
        sound->lengthMs = [&player](const std::string& file) {
            const auto bytes = record::ReadFileBytes(file);
            const auto ms = bytes ? SoundLengthMs(*bytes) : std::nullopt;
            return ms ? *ms : player.recordedRestOfActionMs();
        };
    }
    const bool played = player.play([&] { return !stopped.empty() || process.ended; });
    if (!stopped.empty()) return error("stopped: " + stopped, kExitStopped);
    if (!played) return kExitBadRecording;
    if (ticks == 0) return error("monitoring did not start", kExitNotStarted);
    out.add("END", {{"ticks", std::to_string(ticks)},
                    {"reports", std::to_string(app.schedule.reportCount)},
                    {"valid_seconds", std::to_string(app.flightTime.validSecondsTotal)},
                    {"valid_minutes", text::Format(app.flightTime.validSecondsTotal / 60.0, "##0.0")},
                    {"ground_seconds", std::to_string(app.flightTime.groundSecondsUsed)}});
    return 0;
}

}  // namespace fw::replay
