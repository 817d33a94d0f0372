#include "record/recorder.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "common/text.h"
#include "core/stored_keys.h"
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

    // Pack bytes and files first, so that no line names bytes that are not on disk. text: storage
    // for the lines' text, kept between batches.
    void write(const Batch& b, std::string& text) {
        const Line* begin = b.lines.items.data();
        const Line* end = begin + b.lines.count;
        bool anyFlight = false;
        for (const Line* l = begin; l != end; ++l) anyFlight = anyFlight || l->flight.has_value();
        if (anyFlight && !pack && !packFailed) {
            const fs::path path = fs::path(folder) / kFlightPack;
            std::error_code ec;
            fs::create_directories(path.parent_path(), ec);
            pack = std::fopen(path.string().c_str(), "ab");
            packFailed = pack == nullptr;
            if (pack) std::setvbuf(pack, nullptr, _IONBF, 0);  // each flight file one write, nothing held back
        }
        // A short write (a full disk) ends the pack for this flight: the lines after it name bytes
        // past its end, which a replay reports, rather than bytes that came later at their offsets.
        for (const Line* l = begin; l != end; ++l) {
            if (!l->flight || !pack) continue;
            const std::string& bytes = l->flight->str();
            if (std::fwrite(bytes.data(), 1, bytes.size(), pack) != bytes.size())
                StopPack();
            else
                packGood += bytes.size();
        }
        for (const Line* l = begin; l != end; ++l) {
            for (const auto& [file, bytes] : l->files) {
                const fs::path target = fs::path(folder) / file;
                std::error_code ec;
                fs::create_directories(target.parent_path(), ec);
                WriteFileBytes(target.string(), bytes);
            }
        }
        if (!timeline) return;
        text = b.text;
        for (const Line* l = begin; l != end; ++l) {
            Event e{l->event.time, l->event.kind, {}, 0};
            if (l->flight)
                e.arg = SliceRef(kFlightPack, l->packOffset, l->flight->size());
            else if (l->seenTick)
                e.arg = l->figures.text();
            else
                e.arg = std::string(l->argPrefix ? l->argPrefix : "") + l->event.arg;
            text += EventLine(e);
            text += '\n';
        }
        std::fwrite(text.data(), 1, text.size(), timeline);
        std::fflush(timeline);
    }
};

Recorder::Line& Recorder::Lines::add() {
    if (count == items.size()) items.emplace_back();
    Line& l = items[count++];
    l.event.arg.clear();  // keeps its storage
    l.argPrefix = nullptr;
    l.flight.reset();
    l.packOffset = 0;
    l.seenTick = false;
    l.files.clear();
    return l;
}

// The line moved into a slot by swapping its parts with the slot's (each keeps storage, nothing is
// copied); from is left with the slot's old parts, to be used again.
Recorder::Line& Recorder::Lines::addFrom(Line& from) {
    Line& to = add();
    to.event.time = from.event.time;
    to.event.kind.swap(from.event.kind);
    to.event.arg.swap(from.event.arg);
    to.argPrefix = from.argPrefix;
    to.flight.swap(from.flight);
    to.packOffset = from.packOffset;
    to.seenTick = from.seenTick;
    if (to.seenTick) std::swap(to.figures, from.figures);
    to.files.swap(from.files);
    return to;
}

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

// ASCII letters only: addresses are compared so on every fetch, without the locale's tables.
inline unsigned char AsciiLower(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

bool EqualIgnoringCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool StartsWithIgnoringCase(const std::string& s, const std::string& prefix) {
    return prefix.size() <= s.size() && EqualIgnoringCase(s.data(), prefix.data(), prefix.size());
}

// needle begins with '/': only the places of a '/' are compared.
bool ContainsPathIgnoringCase(const std::string& s, std::string_view needle) {
    const char* p = s.data();
    const char* const end = p + s.size();
    while (static_cast<std::size_t>(end - p) >= needle.size()) {
        p = static_cast<const char*>(std::memchr(p, '/', static_cast<std::size_t>(end - p)));
        if (!p || static_cast<std::size_t>(end - p) < needle.size()) return false;
        if (EqualIgnoringCase(p, needle.data(), needle.size())) return true;
        ++p;
    }
    return false;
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

Recorder::Recorder(App& app, std::string logbookFolder) : app_(app), logbook_(std::move(logbookFolder)) {
    app_.observe.tickStarted = [this] { beginAction("tick", {}); };
    app_.observe.tickEnded = [this] {
        if (open_ || inAction_) seenTick();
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

void Recorder::dropAfter() {
    for (std::size_t i = 0; i < after_.count; ++i) after_.items[i].flight.reset();
    after_.clear();
}

void Recorder::beginAction(const char* kind, const std::string& arg) {
    if (depth_++ > 0) return;
    // Settings changed since the last action (in the settings window) go before this one.
    if (open_ && settingsChangedAt_) {
        settingsLine();
        handOver();
    }
    // Clicks and ticks outside a recorded flight matter only when one starts with them.
    const std::string_view k(kind);
    if (!open_ && !(k == "click" && (arg == "cmdStart" || arg == "cmdStart2"))) {
        inAction_ = false;
        return;
    }
    inAction_ = true;
    action_.event.time = app_.svc.clock.now();
    action_.event.kind = kind;
    action_.event.arg = arg;
    actionWaitedMs_ = 0;
    dropAfter();
}

void Recorder::endAction() {
    if (depth_ == 0 || --depth_ > 0) return;
    if (!inAction_) return;
    inAction_ = false;
    if (!open_) {
        // A Start that started monitoring begins a flight; one that did not leaves nothing.
        if (!app_.svc.tickTimer.enabled()) {
            dropAfter();
            return;
        }
        startFlight(action_);
    }
    writeLine(action_);
    for (std::size_t i = 0; i < after_.count; ++i) writeLine(after_.items[i]);
    after_.clear();
    if (settingsChangedAt_) settingsLine();
    handOver();
    if (!app_.svc.tickTimer.enabled()) finishFlight();
}

// A change seen during an action is placed as the replay meets it: after the action's line, in
// order with its answers, at the action's time plus what it had waited (a replay runs the network
// in no time: a flight file that Start's first tick read after a slow log-in is read by it all the
// same). Outside an action, into the batch at once.
Recorder::Line& Recorder::state(DateTime at) {
    Line& l = inAction_ ? after_.add() : batch_.lines.add();
    l.event.time = inAction_ ? action_.event.time.plusSeconds(actionWaitedMs_ / 1000) : at;
    return l;
}

// The line's text is made by the writer; its flight file (a reference) goes with it.
void Recorder::writeLine(Line& line) {
    if (!disk_) {
        line.flight.reset();
        return;
    }
    Line& l = batch_.lines.addFrom(line);
    if (l.flight) {
        l.packOffset = packSize_;
        packSize_ += l.flight->size();
    }
}

// The batch goes into the writer's mailbox (swapped in when it is empty, so both keep their
// storage); a job to take it is posted once until the writer takes it.
void Recorder::handOver() {
    if (!disk_ || batch_.empty()) return;
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(mailMutex_);
        if (mail_.empty()) {
            std::swap(mail_, batch_);
        } else {
            mail_.text += batch_.text;
            for (std::size_t i = 0; i < batch_.lines.count; ++i) mail_.lines.addFrom(batch_.lines.items[i]);
        }
        post = !mailPosted_;
        mailPosted_ = true;
    }
    batch_.text.clear();
    batch_.lines.clear();
    if (post) writer_.postQuietly([this](const std::atomic<bool>&) { writeMail(); });
}

void Recorder::writeMail() {
    {
        std::lock_guard<std::mutex> lock(mailMutex_);
        std::swap(writing_, mail_);
        mailPosted_ = false;
    }
    if (disk_) disk_->write(writing_, text_);
    for (std::size_t i = 0; i < writing_.lines.count; ++i) {
        Line& l = writing_.lines.items[i];
        l.flight.reset();  // the last holder lets the files service fill the buffer again
        l.files.clear();
    }
    writing_.text.clear();
    writing_.lines.clear();
}

void Recorder::flushToDisk() {
    handOver();
    writer_.drain();
}

void Recorder::finishCompressing() {
    compressor_.drain();
}

// A flight file read: recorded when its bytes differ from the last recorded (told without comparing
// when the files service read both, see common/shared_bytes.h), as a reference to the buffer read.
void Recorder::flightRead(const std::optional<SharedBytes>& bytes) {
    if (!open_ && !inAction_) return;
    if (flightKnown_ && (bytes && lastFlight_ ? SameBytes(*bytes, *lastFlight_) : !bytes && !lastFlight_)) return;
    flightKnown_ = true;
    lastFlight_ = bytes;
    Line& l = state(app_.svc.clock.now());
    l.event.kind = "flight";
    if (bytes)
        l.flight = bytes;
    else
        l.event.arg = "-";
    if (!inAction_) handOver();
}

void Recorder::settingsChanged() {
    if (open_ && !settingsChangedAt_) settingsChangedAt_ = app_.svc.clock.now();
}

void Recorder::settingsLine() {
    const DateTime at = *settingsChangedAt_;
    settingsChangedAt_.reset();
    if (!settingsIni || !disk_) return;
    const std::string file = "settings-" + Number(++settingsCount_) + ".ini";
    Line& l = batch_.lines.add();
    l.event.time = at;
    l.event.kind = "settings";
    l.event.arg = file;
    l.files.emplace_back(file, settingsIni());
}

void Recorder::planRead(const std::string& path, const std::string* bytes) {
    if (!open_ && !inAction_) return;
    // The usual case: this path read as last time (compared as the logic spells it, no copies).
    auto same = std::find_if(planReads_.begin(), planReads_.end(), [&](const auto& r) { return r.first == path; });
    if (same != planReads_.end() && plansKnown_ && (bytes ? same->second && *same->second == *bytes : !same->second))
        return;
    if (same == planReads_.end()) same = planReads_.insert(planReads_.end(), {path, std::nullopt});
    same->second = bytes ? std::optional<std::string>(*bytes) : std::nullopt;
    // Each path as it read last; the plan folder holds, by file name, the plans found under any path
    // (the logic looks in the simulator's folder, then in its flight folder).
    auto [known, added] = planPaths_.try_emplace(text::LCase(path));
    if (!added && plansKnown_ && known->second == same->second) return;  // as read last: the folder stands
    known->second = same->second;
    std::map<std::string, std::string> now;
    for (const auto& [p, b] : planPaths_)
        if (b) now[text::LCase(FileName(p))] = *b;
    if (plansKnown_ && now == plans_) return;
    plansKnown_ = true;
    plans_ = std::move(now);
    const std::string folder = "plans/" + Number(++planCount_);
    Line& l = state(app_.svc.clock.now());
    l.event.kind = "plans";
    l.event.arg = folder;
    l.files.emplace_back(folder + "/.none", "");  // the folder exists even without a plan
    for (const auto& [planName, planBytes] : plans_) l.files.emplace_back(folder + "/" + planName, planBytes);
    if (!inAction_) handOver();
}

void Recorder::waited(int ms) {
    if (inAction_ && ms > 0) actionWaitedMs_ += ms;
}

void Recorder::answered(const std::string& answer) {
    if (!inAction_ && !open_) return;
    if (inAction_) {
        // The box returned at the pilot's answer: a replay's clock goes there too.
        const std::int64_t at = DiffSeconds(action_.event.time, app_.svc.clock.now()) * 1000;
        actionWaitedMs_ = std::max(actionWaitedMs_, at);
    }
    Line& l = inAction_ ? after_.add() : batch_.lines.add();
    l.event.time = app_.svc.clock.now();
    l.event.kind = "answer";
    l.event.arg = answer;
    if (!inAction_) handOver();
}

void Recorder::fetched(const std::string& service, const std::string& url, bool reportAccepted, bool empty) {
    if (!open_ && !inAction_) return;
    const DateTime now = app_.svc.clock.now();
    bool& down = down_[service];
    if (empty != down) {
        down = empty;
        Line& l = state(now);
        l.event.kind = empty ? "down" : "up";
        l.event.arg = service;
    }
    if (ContainsPathIgnoringCase(url, "/applet/dr.asp")) {
        Line& l = inAction_ ? after_.add() : batch_.lines.add();
        l.event.time = now;
        l.event.kind = "seen";
        l.argPrefix = reportAccepted ? "report accepted " : empty ? "report noanswer " : "report refused ";
        l.event.arg = url;
    }
    if (!inAction_) handOver();
}

std::string Recorder::TickFigures::text() const {
    return "tick lat=" + lat + " lon=" + lon + " alt=" + std::to_string(alt) + " gs=" + std::to_string(gs) +
           " phase=" + std::to_string(phase) + " valid=" + std::to_string(valid) + " ground=" + std::to_string(ground) +
           " reports=" + std::to_string(reports) + " orig=" + text::Replace(orig, " ", "_") +
           " dest=" + text::Replace(dest, " ", "_") + " type=" + text::Replace(type, " ", "_");
}

void Recorder::seenTick() {
    Line& l = after_.add();
    l.event.time = app_.svc.clock.now();
    l.event.kind = "seen";
    l.seenTick = true;
    TickFigures& f = l.figures;
    f.lat = app_.snapshot.latitudeText;
    f.lon = app_.snapshot.longitudeText;
    f.alt = app_.snapshot.altitudeFt;
    f.gs = app_.snapshot.groundSpeedKt;
    f.phase = app_.cabin.flightPhase;
    f.valid = app_.flightTime.validSecondsTotal;
    f.ground = app_.flightTime.groundSecondsUsed;
    f.reports = app_.schedule.reportCount;
    f.orig = app_.snapshot.origin;
    f.dest = app_.snapshot.destination;
    f.type = app_.snapshot.flightType;
}

void Recorder::startFlight(const Line& start) {
    const DateTime t = start.event.time;
    std::string name = FolderName(t);
    std::error_code ec;
    for (int n = 2; fs::exists(fs::path(logbook_) / name, ec); ++n) name = FolderName(t) + "-" + std::to_string(n);
    folder_ = (fs::path(logbook_) / name).string();
    fs::create_directories(folder_, ec);
    if (ec) return;
    const std::string mb = app_.svc.settings.get(app_.cfg.exeName, settings::keys::kLogbookMaxMB.section,
                                                 settings::keys::kLogbookMaxMB.key);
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
    batch_.text = kRecordingHeader;
    batch_.lines.clear();
    auto line = [&](const char* kind, const std::string& arg) -> Line& {
        Line& l = batch_.lines.add();
        l.event.time = t;
        l.event.kind = kind;
        l.event.arg = arg;
        return l;
    };
    if (settingsIni) line("settings", "settings.ini").files.emplace_back("settings.ini", settingsIni());
    // The bid chosen before Start, when the flight is one.
    const Control& bids = app_.mainWindow.cmbOpenBids;
    if (bids.visible && bids.listIndex >= 0) line("select", "cmbOpenBids " + std::to_string(bids.listIndex));
    // The plans as the replay should see them when no plan was read yet: none.
    if (!plansKnown_) line("plans", "plans/" + Number(0)).files.emplace_back("plans/00000/.none", "");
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
    planReads_.clear();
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
