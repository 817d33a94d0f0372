#include "record/recorder.h"

#include <algorithm>
#include <filesystem>

#include "common/text.h"
#include "monitor/sending.h"
#include "record/gz.h"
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

}  // namespace

std::vector<std::pair<std::string, std::string>> ServiceBases(const Config& cfg) {
    return {{"server", cfg.serverBase},
            {"map", cfg.mapBase},
            {"weather", cfg.weatherBase},
            {"timedist", cfg.timeDistanceBase},
            {"boxoffice", cfg.boxOfficeBase}};
}

std::string ServiceOf(const Config& cfg, const std::string& url) {
    std::string best;
    std::size_t bestLength = 0;
    const std::string lower = text::LCase(url);
    for (const auto& [name, base] : ServiceBases(cfg)) {
        const std::string b = text::LCase(base);
        if (!b.empty() && lower.compare(0, b.size(), b) == 0 && b.size() > bestLength) {
            best = name;
            bestLength = b.size();
        }
    }
    return best;
}

Recorder::Recorder(App& app, std::string logbookFolder) : app_(app), logbook_(std::move(logbookFolder)) {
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
    // Clicks and ticks outside a recorded flight matter only when one starts with them.
    if (!open_ && !(kind == "click" && (arg == "cmdStart" || arg == "cmdStart2"))) {
        action_.reset();
        return;
    }
    action_ = Line{Event{app_.svc.clock.now(), kind, arg, 0}, {}};
    before_.clear();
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
            before_.clear();
            after_.clear();
            return;
        }
        startFlight(action);
    }
    std::vector<Line> lines;
    lines.swap(before_);
    for (auto& l : lines) writeLine(std::move(l));
    writeLine(action);
    lines.clear();
    lines.swap(after_);
    for (auto& l : lines) writeLine(std::move(l));
    if (timeline_) std::fflush(timeline_);
    if (!app_.svc.timer1.enabled()) finishFlight();
}

void Recorder::state(Line line) {
    if (action_) {
        (line.event.time <= action_->event.time ? before_ : after_).push_back(std::move(line));
    } else if (open_) {
        writeLine(std::move(line));
    }
}

void Recorder::writeLine(Line line) {
    if (!timeline_) return;
    for (const auto& [file, bytes] : line.files) {
        const fs::path target = fs::path(folder_) / (file + ".gz");
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        WriteFileBytes(target.string(), Gzip(bytes));
    }
    const std::string text = EventLine(line.event) + "\n";
    std::fwrite(text.data(), 1, text.size(), timeline_);
}

void Recorder::flightRead(const std::optional<std::string>& bytes) {
    if (!open_ && !action_) return;
    if (flightKnown_ && bytes == lastFlight_) return;
    flightKnown_ = true;
    lastFlight_ = bytes;
    Line line{Event{app_.svc.clock.now(), "flight", "-", 0}, {}};
    if (bytes) {
        line.event.arg = "files/" + Number(++fileCount_) + ".flt.gz";
        line.files.emplace_back(line.event.arg.substr(0, line.event.arg.size() - 3), *bytes);
    }
    state(std::move(line));
}

void Recorder::planRead(const std::string& path, const std::optional<std::string>& bytes) {
    if (!open_ && !action_) return;
    // Each path as it read last; the plan folder holds, by file name, the plans found under any path
    // (the logic looks in the simulator's folder, then in its flight folder).
    planPaths_[text::LCase(path)] = bytes;
    std::map<std::string, std::string> now;
    for (const auto& [p, b] : planPaths_)
        if (b) now[text::LCase(FileName(p))] = *b;
    if (plansKnown_ && now == plans_) return;
    plansKnown_ = true;
    plans_ = std::move(now);
    const std::string folder = "plans/" + Number(++planCount_);
    Line line{Event{app_.svc.clock.now(), "plans", folder, 0}, {}};
    line.files.emplace_back(folder + "/.none", "");  // the folder exists even without a plan
    for (const auto& [planName, planBytes] : plans_) line.files.emplace_back(folder + "/" + planName, planBytes);
    state(std::move(line));
}

void Recorder::answered(const std::string& answer) {
    if (action_) {
        after_.push_back(Line{Event{app_.svc.clock.now(), "answer", answer, 0}, {}});
    } else if (open_) {
        writeLine(Line{Event{app_.svc.clock.now(), "answer", answer, 0}, {}});
    }
}

void Recorder::fetched(const std::string& service, const std::string& url, bool reportAccepted, bool empty) {
    if (!open_ && !action_) return;
    const DateTime now = app_.svc.clock.now();
    bool& down = down_[service];
    if (empty != down) {
        down = empty;
        state(Line{Event{now, empty ? "down" : "up", service, 0}, {}});
    }
    if (text::Contains(text::LCase(url), "/applet/dr.asp")) {
        const std::string verdict = reportAccepted ? "accepted" : empty ? "noanswer" : "refused";
        Line l{Event{now, "seen", "report " + verdict + " " + url, 0}, {}};
        if (action_)
            after_.push_back(std::move(l));
        else if (open_)
            writeLine(std::move(l));
    }
}

void Recorder::seenTick() {
    const auto& st = app_.st;
    std::string s = "tick lat=" + st.strLat + " lon=" + st.strLong + " alt=" + std::to_string(st.lngAlt) +
                    " gs=" + std::to_string(st.intGS) + " phase=" + std::to_string(st.intFltPhase) +
                    " valid=" + std::to_string(st.lngGTotSecs) + " ground=" + std::to_string(st.intGroundSecsUsed) +
                    " reports=" + std::to_string(st.intReportCount) + " orig=" + text::Replace(st.strOrig, " ", "_") +
                    " dest=" + text::Replace(st.strDest, " ", "_") + " type=" + text::Replace(st.strFltType, " ", "_");
    after_.push_back(Line{Event{app_.svc.clock.now(), "seen", s, 0}, {}});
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
    timeline_ = std::fopen((fs::path(folder_) / kTimelineFile).string().c_str(), "wb");
    if (!timeline_) return;
    open_ = true;
    const std::string header =
        "# Flightwire flight recording: replay with flightwire-replay --timeline <this folder>\n";
    std::fwrite(header.data(), 1, header.size(), timeline_);
    if (settingsIni) {
        WriteFileBytes((fs::path(folder_) / "settings.ini").string(), settingsIni());
        writeLine(Line{Event{t, "settings", "settings.ini", 0}, {}});
    }
    // The bid chosen before Start, when the flight is one.
    const Control& bids = app_.ctl("cmbOpenBids");
    if (bids.visible && bids.listIndex >= 0)
        writeLine(Line{Event{t, "select", "cmbOpenBids " + std::to_string(bids.listIndex), 0}, {}});
    // The plans as the replay should see them when no plan was read yet: none.
    if (!plansKnown_) writeLine(Line{Event{t, "plans", "plans/" + Number(0), 0}, {{"plans/00000/.none", ""}}});
}

void Recorder::finishFlight() {
    if (timeline_) std::fclose(timeline_);
    timeline_ = nullptr;
    open_ = false;
    flightKnown_ = false;
    lastFlight_.reset();
    plans_.clear();
    planPaths_.clear();
    plansKnown_ = false;
    down_.clear();
    fileCount_ = 0;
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
