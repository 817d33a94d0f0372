#include "record/recorder.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <mutex>

#include "common/text.h"
#include "monitor/sending.h"
#include "record/gz.h"
#include "record/pack.h"
#include "settings/settings.h"

namespace fw::record {

namespace fs = std::filesystem;

namespace {

std::string Number(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", n);
    return buf;
}

std::string FolderName(DateTime t) {
    int y, mo, d, h, mi, s;
    t.toCivil(y, mo, d, h, mi, s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", y, mo, d, h, mi, s);
    return buf;
}

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// How long what the tick hands over may wait for the writer: the most a crash can lose.
constexpr std::chrono::milliseconds kWriterLooksEvery{500};

}  // namespace

// Storage for the changed flight files on their way to the pack, kept for the next ones: a copy into
// it costs no allocation. A buffer comes back when the last of the tick and the writer lets it go.
struct Recorder::BufferPool {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::string>> spare;

    static std::shared_ptr<const std::string> Copy(const std::shared_ptr<BufferPool>& pool, const std::string& bytes) {
        std::unique_ptr<std::string> buffer;
        {
            std::lock_guard<std::mutex> lock(pool->mutex);
            if (!pool->spare.empty()) {
                buffer = std::move(pool->spare.back());
                pool->spare.pop_back();
            }
        }
        if (!buffer) buffer = std::make_unique<std::string>();
        buffer->assign(bytes);
        return std::shared_ptr<const std::string>(buffer.release(), [pool](const std::string* b) {
            std::unique_ptr<std::string> back(const_cast<std::string*>(b));
            std::lock_guard<std::mutex> lock(pool->mutex);
            if (pool->spare.size() < 4) pool->spare.push_back(std::move(back));
        });
    }
};

// The flight's open files, used on the writer's thread only.
struct Recorder::Disk {
    std::string folder;
    std::FILE* timeline = nullptr;
    std::FILE* pack = nullptr;
    bool packFailed = false;
    std::uint64_t packGood = 0;  // bytes of whole flight files in the pack

    void close() {
        if (timeline) std::fclose(timeline);
        if (pack) std::fclose(pack);
        timeline = pack = nullptr;
    }
    ~Disk() { close(); }
    // The pack back to its last whole flight file, closed for the rest of the flight.
    void StopPack() {
        // Should this fail too, the lines after the failure name bytes that cannot be trusted.
        std::fclose(pack);
        pack = nullptr;
        std::error_code ec;
        fs::resize_file(fs::path(folder) / kFlightPack, packGood, ec);
        packFailed = true;
    }

    // Pack bytes and files first, so that no line names bytes that are not on disk.
    void write(const Batch& b) {
        if (!b.pack.empty() && !pack && !packFailed) {
            const fs::path path = fs::path(folder) / kFlightPack;
            std::error_code ec;
            fs::create_directories(path.parent_path(), ec);
            pack = std::fopen(path.string().c_str(), "ab");
            packFailed = pack == nullptr;
            if (pack) std::setvbuf(pack, nullptr, _IONBF, 0);  // each flight file one write, nothing held back
        }
        // A short write (a full disk) ends the pack for this flight: the lines after it name bytes
        // past its end, which a replay reports, rather than bytes that came later at their offsets.
        for (const auto& bytes : b.pack) {
            if (!pack) break;
            if (std::fwrite(bytes->data(), 1, bytes->size(), pack) != bytes->size())
                StopPack();
            else
                packGood += bytes->size();
        }
        for (const auto& [file, bytes] : b.files) {
            const fs::path target = fs::path(folder) / file;
            std::error_code ec;
            fs::create_directories(target.parent_path(), ec);
            WriteFileBytes(target.string(), bytes);
        }
        if (!timeline) return;
        std::string text = b.text;
        for (const auto& [event, figures] : b.lines) {
            if (figures) {
                Event seen = event;
                seen.arg = figures->text();
                text += EventLine(seen);
            } else {
                text += EventLine(event);
            }
            text += '\n';
        }
        std::fwrite(text.data(), 1, text.size(), timeline);
        std::fflush(timeline);
    }
};

namespace {

struct ServiceBase {
    const char* name;
    std::string Config::*base;
};
constexpr ServiceBase kServiceBases[] = {{"server", &Config::serverBase},
                                         {"map", &Config::mapBase},
                                         {"weather", &Config::weatherBase},
                                         {"timedist", &Config::timeDistanceBase},
                                         {"boxoffice", &Config::boxOfficeBase}};

bool StartsWithIgnoringCase(const std::string& s, const std::string& prefix) {
    if (prefix.size() > s.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ServiceBases(const Config& cfg) {
    std::vector<std::pair<std::string, std::string>> bases;
    for (const auto& s : kServiceBases) bases.emplace_back(s.name, cfg.*s.base);
    return bases;
}

// Called for every page and report fetched: no copies.
std::string ServiceOf(const Config& cfg, const std::string& url) {
    const char* best = "";
    std::size_t bestLength = 0;
    for (const auto& s : kServiceBases) {
        const std::string& base = cfg.*s.base;
        if (!base.empty() && base.size() > bestLength && StartsWithIgnoringCase(url, base)) {
            best = s.name;
            bestLength = base.size();
        }
    }
    return best;
}

Recorder::Recorder(App& app, std::string logbookFolder)
    : app_(app), logbook_(std::move(logbookFolder)), pool_(std::make_shared<BufferPool>()) {
    app_.observe.tickStarted = [this] { beginAction("tick", ""); };
    app_.observe.tickEnded = [this] {
        if (open_ || action_) seenTick();
        endAction();
    };
}

Recorder::~Recorder() {
    app_.observe.tickStarted = nullptr;
    app_.observe.tickEnded = nullptr;
    finishFlight();
}

void Recorder::user(const std::string& controlKey, int item, const std::function<void()>& act) {
    if (item >= 0)
        beginAction("select", controlKey + " " + std::to_string(item));
    else
        beginAction("click", controlKey);
    try {
        act();
    } catch (...) {
        endAction();
        throw;
    }
    endAction();
}

void Recorder::beginAction(const std::string& kind, const std::string& arg) {
    if (depth_++ > 0) return;
    // Settings changed since the last action (in the settings window) go before this one.
    if (open_ && settingsChangedAt_) {
        settingsLine();
        handOver();
    }
    // Clicks and ticks outside a recorded flight matter only when one starts with them.
    if (!open_ && !(kind == "click" && (arg == "cmdStart" || arg == "cmdStart2"))) {
        action_.reset();
        return;
    }
    action_ = Line{Event{app_.svc.clock.now(), kind, arg, 0}, {}, nullptr};
    actionWaitedMs_ = 0;
    after_.clear();
}

void Recorder::endAction() {
    if (depth_ == 0 || --depth_ > 0) return;
    if (!action_) return;
    const Line action = *action_;
    action_.reset();
    if (!open_) {
        // A Start that started monitoring begins a flight; one that did not leaves nothing.
        if (!app_.svc.timer1.enabled()) {
            after_.clear();
            return;
        }
        startFlight(action);
    }
    writeLine(action);
    std::vector<Line> lines;
    lines.swap(after_);
    for (auto& l : lines) writeLine(std::move(l));
    if (settingsChangedAt_) settingsLine();
    handOver();
    if (!app_.svc.timer1.enabled()) finishFlight();
}

// A change seen during an action is placed as the replay meets it: after the action's line, in
// order with its answers, at the action's time plus what it had waited (a replay runs the network
// in no time: a flight file that Start's first tick read after a slow log-in is read by it all the
// same).
void Recorder::state(Line line) {
    if (action_) {
        line.event.time = action_->event.time.plusSeconds(actionWaitedMs_ / 1000);
        after_.push_back(std::move(line));
    } else if (open_) {
        writeNow(std::move(line));
    }
}

void Recorder::writeLine(Line line) {
    if (!disk_) return;
    if (line.flight) {
        line.event.arg = SliceRef(kFlightPack, packSize_, line.flight->size());
        packSize_ += line.flight->size();
        batch_.pack.push_back(std::move(line.flight));
    }
    for (auto& file : line.files) batch_.files.push_back(std::move(file));
    batch_.lines.push_back({std::move(line.event), std::move(line.figures)});
}

void Recorder::writeNow(Line line) {
    writeLine(std::move(line));
    handOver();
}

void Recorder::handOver() {
    if (!disk_ || (batch_.text.empty() && batch_.lines.empty() && batch_.files.empty() && batch_.pack.empty())) return;
    writer_.postQuietly([disk = disk_, batch = std::move(batch_)](const std::atomic<bool>&) { disk->write(batch); });
    batch_ = Batch{};
}

void Recorder::flushToDisk() {
    handOver();
    writer_.drain();
}

void Recorder::finishCompressing() {
    compressor_.drain();
}

void Recorder::flightRead(const std::string* bytes) {
    if (!open_ && !action_) return;
    // The usual case: the same bytes as last recorded (the simulator has not saved since).
    if (flightKnown_ && (bytes ? lastFlight_ && *bytes == *lastFlight_ : !lastFlight_)) return;
    flightKnown_ = true;
    lastFlight_ = bytes ? BufferPool::Copy(pool_, *bytes) : nullptr;
    Line line{Event{app_.svc.clock.now(), "flight", "-", 0}, {}, lastFlight_};
    state(std::move(line));
}

void Recorder::settingsChanged() {
    if (open_ && !settingsChangedAt_) settingsChangedAt_ = app_.svc.clock.now();
}

void Recorder::settingsLine() {
    const DateTime at = *settingsChangedAt_;
    settingsChangedAt_.reset();
    if (!settingsIni) return;
    const std::string file = "settings-" + Number(++settingsCount_) + ".ini";
    writeLine(Line{Event{at, "settings", file, 0}, {{file, settingsIni()}}, nullptr});
}

void Recorder::planRead(const std::string& path, const std::optional<std::string>& bytes) {
    if (!open_ && !action_) return;
    // Each path as it read last; the plan folder holds, by file name, the plans found under any path
    // (the logic looks in the simulator's folder, then in its flight folder).
    auto [known, added] = planPaths_.try_emplace(text::LCase(path));
    if (!added && plansKnown_ && known->second == bytes) return;  // as read last: the folder stands
    known->second = bytes;
    std::map<std::string, std::string> now;
    for (const auto& [p, b] : planPaths_)
        if (b) now[text::LCase(FileName(p))] = *b;
    if (plansKnown_ && now == plans_) return;
    plansKnown_ = true;
    plans_ = std::move(now);
    const std::string folder = "plans/" + Number(++planCount_);
    Line line{Event{app_.svc.clock.now(), "plans", folder, 0}, {}, nullptr};
    line.files.emplace_back(folder + "/.none", "");  // the folder exists even without a plan
    for (const auto& [planName, planBytes] : plans_) line.files.emplace_back(folder + "/" + planName, planBytes);
    state(std::move(line));
}

void Recorder::waited(int ms) {
    if (action_ && ms > 0) actionWaitedMs_ += ms;
}

void Recorder::answered(const std::string& answer) {
    if (action_) {
        // The box returned at the pilot's answer: a replay's clock goes there too.
        const std::int64_t at = DiffSeconds(action_->event.time, app_.svc.clock.now()) * 1000;
        actionWaitedMs_ = std::max(actionWaitedMs_, at);
        after_.push_back(Line{Event{app_.svc.clock.now(), "answer", answer, 0}, {}, nullptr});
    } else if (open_) {
        writeNow(Line{Event{app_.svc.clock.now(), "answer", answer, 0}, {}, nullptr});
    }
}

void Recorder::fetched(const std::string& service, const std::string& url, bool reportAccepted, bool empty) {
    if (!open_ && !action_) return;
    const DateTime now = app_.svc.clock.now();
    bool& down = down_[service];
    if (empty != down) {
        down = empty;
        state(Line{Event{now, empty ? "down" : "up", service, 0}, {}, nullptr});
    }
    if (text::Contains(text::LCase(url), "/applet/dr.asp")) {
        const std::string verdict = reportAccepted ? "accepted" : empty ? "noanswer" : "refused";
        Line l{Event{now, "seen", "report " + verdict + " " + url, 0}, {}, nullptr};
        if (action_)
            after_.push_back(std::move(l));
        else if (open_)
            writeNow(std::move(l));
    }
}

std::string Recorder::TickFigures::text() const {
    return "tick lat=" + lat + " lon=" + lon + " alt=" + std::to_string(alt) + " gs=" + std::to_string(gs) +
           " phase=" + std::to_string(phase) + " valid=" + std::to_string(valid) + " ground=" + std::to_string(ground) +
           " reports=" + std::to_string(reports) + " orig=" + text::Replace(orig, " ", "_") +
           " dest=" + text::Replace(dest, " ", "_") + " type=" + text::Replace(type, " ", "_");
}

void Recorder::seenTick() {
    const auto& st = app_.st;
    Line line{Event{app_.svc.clock.now(), "seen", "", 0}, {}, nullptr};
    line.figures = TickFigures{st.strLat,      st.strLong,           st.lngAlt,         st.intGS,   st.intFltPhase,
                               st.lngGTotSecs, st.intGroundSecsUsed, st.intReportCount, st.strOrig, st.strDest,
                               st.strFltType};
    after_.push_back(std::move(line));
}

void Recorder::startFlight(const Line& start) {
    const DateTime t = start.event.time;
    std::string name = FolderName(t);
    std::error_code ec;
    for (int n = 2; fs::exists(fs::path(logbook_) / name, ec); ++n) name = FolderName(t) + "-" + std::to_string(n);
    folder_ = (fs::path(logbook_) / name).string();
    fs::create_directories(folder_, ec);
    if (ec) return;
    const std::string mb = app_.svc.settings.get(app_.cfg.exeName, "Logbook", "MaxMB");
    const double limit = text::Val(mb) > 0 ? text::Val(mb) : static_cast<double>(kDefaultLogbookMB);
    Prune(logbook_, static_cast<std::int64_t>(limit * 1024 * 1024), folder_);
    // Flights a crash left raw (not the one starting) are compressed now, off the program's thread.
    for (const std::string& raw : UncompressedFlights(logbook_))
        if (raw != folder_)
            compressor_.post([raw](const std::atomic<bool>& stopping) { CompressFlight(raw, stopping); });
    auto disk = std::make_shared<Disk>();
    disk->folder = folder_;
    disk->timeline = std::fopen((fs::path(folder_) / kTimelineFile).string().c_str(), "wb");
    if (!disk->timeline) return;
    disk_ = std::move(disk);
    open_ = true;
    writer_.lookEvery(kWriterLooksEvery);
    packSize_ = 0;
    settingsChangedAt_.reset();
    settingsCount_ = 0;
    batch_ = Batch{};
    batch_.text = kRecordingHeader;
    if (settingsIni)
        writeLine(Line{Event{t, "settings", "settings.ini", 0}, {{"settings.ini", settingsIni()}}, nullptr});
    // The bid chosen before Start, when the flight is one.
    const Control& bids = app_.ctl("cmbOpenBids");
    if (bids.visible && bids.listIndex >= 0)
        writeLine(Line{Event{t, "select", "cmbOpenBids " + std::to_string(bids.listIndex), 0}, {}, nullptr});
    // The plans as the replay should see them when no plan was read yet: none.
    if (!plansKnown_) writeLine(Line{Event{t, "plans", "plans/" + Number(0), 0}, {{"plans/00000/.none", ""}}, nullptr});
}

void Recorder::finishFlight() {
    if (disk_) {
        handOver();
        writer_.post([disk = disk_](const std::atomic<bool>&) { disk->close(); });
        writer_.drain();
        writer_.lookEvery(std::chrono::milliseconds(0));
        compressor_.post([folder = folder_](const std::atomic<bool>& stopping) { CompressFlight(folder, stopping); });
    }
    disk_.reset();
    open_ = false;
    flightKnown_ = false;
    lastFlight_.reset();
    plans_.clear();
    planPaths_.clear();
    plansKnown_ = false;
    down_.clear();
    planCount_ = 0;
}

void Recorder::Prune(const std::string& logbookFolder, std::int64_t maxBytes, const std::string& keep) {
    struct Flight {
        std::string path;
        std::int64_t bytes = 0;
    };
    std::vector<Flight> flights;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(logbookFolder, ec)) {
        if (!e.is_directory()) continue;
        Flight f{e.path().string(), 0};
        for (const auto& file : fs::recursive_directory_iterator(e.path(), ec))
            if (file.is_regular_file()) f.bytes += static_cast<std::int64_t>(file.file_size(ec));
        flights.push_back(f);
    }
    // Folder names begin with the date and time: the oldest sort first.
    std::sort(flights.begin(), flights.end(), [](const Flight& a, const Flight& b) { return a.path < b.path; });
    std::int64_t total = 0;
    for (const auto& f : flights) total += f.bytes;
    for (const auto& f : flights) {
        if (total <= maxBytes) break;
        if (f.path == keep) continue;
        fs::remove_all(f.path, ec);
        total -= f.bytes;
    }
}

}  // namespace fw::record
