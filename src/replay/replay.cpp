#include "replay/replay.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "account/send_interval.h"
#include "account/start_stop.h"
#include "common/text.h"
#include "monitor/report.h"
#include "monitor/sending.h"
#include "monitor/tick.h"
#include "platform/native/native.h"
#include "platform/virtual/virtual_time.h"
#include "replay/replay_platform.h"
#include "settings/settings.h"
#include "simdata/heading.h"

namespace fw::replay {

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: flightwire-replay --fs2002 DIR [--flights DIR] [--server URL] [--settings FILE.ini]\n"
    "                         [--answers FILE] [--program-dir DIR] [--interval-ms N]\n"
    "Replays a recorded flight (one flight file per tick, in name order) through the monitoring\n"
    "logic in virtual time, printing every tick's flight data, the pilot info text, message boxes,\n"
    "and every report address built and sent.\n";

// The host files, except that the flight file reads as the recording's current file.
class RecordedFiles : public platform::HostFiles {
public:
    std::string current;  // bytes of the flight file of this tick
    bool haveCurrent = false;
    std::optional<std::string> readAll(const std::string& path) const override {
        if (IsFlightFile(path)) {
            if (!haveCurrent) return std::nullopt;
            return current;
        }
        return HostFiles::readAll(path);
    }
    bool exists(const std::string& path) const override {
        return IsFlightFile(path) ? haveCurrent : HostFiles::exists(path);
    }
    static bool IsFlightFile(const std::string& path) {
        const std::string suffix = "\\flights\\myflts\\flightwire.flt";
        const std::string lower = text::LCase(path);
        return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
};

// Prints every report that goes on the wire, with the server's verdict.
class PrintingHttp : public platform::HttpClient {
public:
    PrintingHttp(platform::HttpClient& inner, std::ostream& out) : inner_(inner), out_(out) {}
    void cancel() override { inner_.cancel(); }
    void setTimeoutSeconds(int s) override { inner_.setTimeoutSeconds(s); }
    int timeoutSeconds() const override { return inner_.timeoutSeconds(); }
    std::string fetch(const std::string& url) override {
        std::string body = inner_.fetch(url);
        if (text::Contains(text::LCase(url), "/applet/dr.asp")) {
            const bool ok = text::Contains(body, monitor::kReportAccepted);
            out_ << "SENT " << text::ToUtf8(url) << " -> " << (ok ? "accepted" : "refused") << '\n';
        }
        return body;
    }
    std::string responseHeaders() const override { return inner_.responseHeaders(); }
    bool stillExecuting() const override { return inner_.stillExecuting(); }

private:
    platform::HttpClient& inner_;
    std::ostream& out_;
};

std::string OneLine(const std::string& s) {
    return text::ToUtf8(text::Replace(s, "\r\n", " "));
}

void PrintTick(App& app, int tick, platform::VirtualTime& time, std::ostream& out) {
    out << "TICK " << tick << ' ' << FormatIso(time.now()).substr(11) << ' ';
    for (int i = 0; i < 12; ++i) out << (i ? " | " : "") << OneLine(app.ctl("lblfd", i).text);
    out << '\n' << "INFO " << tick << ' ' << OneLine(app.ctl("txtPilotInfo").text) << '\n';
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string n;
        bool ok = true;
        if (a == "--fs2002")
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
        else if (a == "--interval-ms") {
            ok = value(n) && text::Val(n) >= 1000;
            if (ok) o.intervalMs = static_cast<int>(text::Val(n));
        } else if (a == "--help" || a == "-h") {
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
    if (o.fs2002Folder.empty()) {
        err << "flightwire-replay: --fs2002 is required\n" << kUsage;
        return false;
    }
    while (o.fs2002Folder.size() > 1 && (o.fs2002Folder.back() == '/' || o.fs2002Folder.back() == '\\'))
        o.fs2002Folder.pop_back();
    if (o.flightsFolder.empty()) o.flightsFolder = (fs::path(o.fs2002Folder).parent_path() / "recording").string();
    if (o.programFolder.empty()) o.programFolder = fs::path(o.fs2002Folder).parent_path().string();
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

int Run(const Options& o, std::ostream& out) {
    const std::vector<std::string> flights = RecordedFlights(o.flightsFolder);
    if (flights.empty()) {
        out << "flightwire-replay: no recorded flight files in " << o.flightsFolder << '\n';
        return 2;
    }

    platform::VirtualTime time;
    platform::NativeHttpClient http1([&time] { time.yield(); });
    platform::NativeHttpClient httpFtp([&time] { time.yield(); });
    PrintingHttp inet1(http1, out);
    LoggedPlayer soundBG(out, "MPSoundBG"), soundBG2(out, "MPSoundBG2");
    NoBrowser browser;
    IniSettings settings(o.settingsFile);
    NoRegistry registry;
    RecordedFiles files;
    ScriptedAnswers dialogs(out, o.answersFile);
    SeededRandom random;
    platform::VirtualTimer timer1(time), timer2(time);
    SingleRun instance;
    ReplayProcess process;
    NoShell shell;
    NoWindows windows(out);
    platform::Services svc{inet1, httpFtp, soundBG, soundBG2, browser, settings, registry, files, dialogs,
                           time,  time,    random,  timer1,   timer2,  instance, process,  shell, windows};
    Config cfg;
    cfg.serverBase = o.serverBase;
    cfg.programFolder = o.programFolder;
    App app(svc, cfg);

    if (!o.settingsFile.empty() && !settings.loaded())
        out << "flightwire-replay: cannot read settings " << o.settingsFile << " (empty settings used)\n";

    // What start-up does for monitoring, without the simulator checks: the pilot's settings, the
    // variation grid, the timers, the send interval.
    monitor::WireTimers(app);
    account::WireAccount(app);
    settings::GetRegSettings(app);
    app.st.strFS2002Path = o.fs2002Folder;
    app.st.blnFormLoaded = true;
    simdata::LoadHdgTable(app);
    timer1.setEnabled(false);
    timer1.setInterval(o.intervalMs);
    timer2.setInterval(60000);
    timer2.setEnabled(true);
    account::GetSendDataInterval(app);
    out << "INTERVAL " << app.st.intSendInt << '\n';

    auto load = [&](std::size_t i) {
        std::ifstream in(flights[i], std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        files.current = ss.str();
        files.haveCurrent = static_cast<bool>(in) || !files.current.empty();
    };

    std::string lastBuilt;
    auto afterTick = [&](int tick) {
        PrintTick(app, tick, time, out);
        if (!app.st.strReportURL.empty() && app.st.strReportURL != lastBuilt) {
            lastBuilt = app.st.strReportURL;
            out << "BUILT " << text::ToUtf8(lastBuilt) << '\n';
        }
    };

    load(0);
    app.frmFlightwire.click("cmdStart");
    if (!timer1.enabled()) {
        out << "flightwire-replay: monitoring did not start\n";
        return 1;
    }
    afterTick(1);
    for (std::size_t i = 1; i < flights.size() && !process.ended; ++i) {
        load(i);
        const int before = timer1.fired;
        time.run(o.intervalMs);
        if (timer1.fired != before) afterTick(static_cast<int>(i) + 1);
    }
    out << "END ticks=" << flights.size() << " reports=" << app.st.intReportCount
        << " valid_minutes=" << text::Format(app.st.lngGTotSecs / 60.0, "##0.0") << '\n';
    return 0;
}

}  // namespace fw::replay
