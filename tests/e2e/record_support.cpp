#include "record_support.h"

#include <fstream>

#include "account/account.h"
#include "account/send_interval.h"
#include "flight_script.h"
#include "loopback_support.h"
#include "monitor/start_stop.h"
#include "platform/curl/curl_http.h"
#include "platform/host/host_files.h"
#include "prefix.h"
#include "record/recorder.h"
#include "settings/settings_window.h"

namespace fw::test {

namespace fs = std::filesystem;
namespace sim = standin::sim;

namespace {

// The web client of a pilot's machine: its clock moves on while a page is on its way, as a real
// clock does (the program does not wait for it: it is the network's time).
class SlowNetwork : public platform::HttpClient {
public:
    SlowNetwork(platform::HttpClient& inner, platform::VirtualTime& clock) : inner_(inner), clock_(clock) {}
    int delayMs = 0;
    void cancel() override { inner_.cancel(); }
    void setTimeoutSeconds(int s) override { inner_.setTimeoutSeconds(s); }
    int timeoutSeconds() const override { return inner_.timeoutSeconds(); }
    std::string fetch(const std::string& url) override {
        std::string body = inner_.fetch(url);
        clock_.ms += delayMs;
        return body;
    }
    std::string responseHeaders() const override { return inner_.responseHeaders(); }
    bool stillExecuting() const override { return inner_.stillExecuting(); }

private:
    platform::HttpClient& inner_;
    platform::VirtualTime& clock_;
};

}  // namespace

RecordedFlight RecordFlight(const fs::path& dir, int port, int ticks) {
    RecordedFlight r;
    r.dir = dir;
    r.programFolder = dir / "FLW";
    fs::create_directories(r.programFolder);
    const sim::InstallResult installed = sim::Install(dir / "prefix");
    r.fsFolder = installed.fsFolder;
    auto plan = InstalledPlan(installed.fsFolder, "KSEA to KPDX");
    if (!plan) return r;
    sim::FlightScript script(*plan, 3);
    sim::FlightFileWriter writer(sim::Resolve(installed.fsFolder, "flights\\myflts\\Flightwire.FLT"), 0, 3);
    for (const char* wav : {"beep.wav", "click.wav"})
        std::ofstream(r.programFolder / wav, std::ios::binary) << SmallWav();

    TestPlatform p;
    // The pilot confirms the aircraft's airline (the box's default, No, would keep looking); reading a
    // box takes the pilot a few seconds.
    p.dialogs.onShow = [&p](const test::DialogRecord& box) {
        if (box.title == "Confirm Airline and Flight#" && p.dialogs.answers.empty())
            p.dialogs.answers.push_back(platform::Answer::Yes);
        p.time.ms += 3500;
    };
    platform::CurlHttpClient realCurl{[&p] { p.time.yield(); }};
    SlowNetwork curl(realCurl, p.time);
    platform::HostFiles files;
    platform::Services real{curl,       p.inetFtp, p.soundBG,  p.soundBG2, p.browser, p.settings,
                            p.registry, files,     p.dialogs,  p.time,     p.time,    p.random,
                            p.timer1,   p.timer2,  p.instance, p.process,  p.shell,   p.windows};
    r.cfg = LoopbackConfig(port, r.programFolder);
    record::RecordingServices recording(real, r.cfg);
    platform::Services svc = recording.services();
    {
        App app(svc, r.cfg);
        PrepareScheduledFlight(app, p, installed.fsFolder, 12000);
        account::WireAccount(app);
        monitor::WireStartStop(app);
        settings::WireSettings(app);
        record::Recorder recorder(app, (r.programFolder / record::kLogbookFolder).string());
        recording.attach(&recorder);
        app.frmFlightwire.onUser = [&recorder](const std::string& key, int item, const std::function<void()>& act) {
            recorder.user(key, item, act);
        };
        // What the pilot saw at the end of each tick; the recorder's observers stay in place.
        auto tickEnded = app.observe.tickEnded;
        app.observe.tickEnded = [&] {
            std::vector<std::string> lines;
            for (int i = 0; i < 12; ++i) lines.push_back(app.ctl("lblfd", i).text);
            r.lines.push_back(lines);
            r.info.push_back(app.ctl("txtPilotInfo").text);
            tickEnded();
        };
        app.observe.reportBuilt = [&](const std::string& a) { r.built.push_back(a); };

        account::GetSendDataInterval(app);
        script.jumpTo(sim::Stage::TaxiOut);
        writer.write(script.flightFile());
        // A slow log-in: Start's first tick reads the flight file (and asks its boxes) a few
        // seconds after the click.
        curl.delayMs = 1500;
        app.frmFlightwire.userClick("cmdStart");
        curl.delayMs = 0;
        for (int i = 0; i < ticks; ++i) {
            if (i == ticks / 3) {
                app.frmFlightwire.click("MenuSettings");
                app.frmSettings.setValue("chkSplProgram", 1, 1);
                app.frmSettings.click("cmdOK");
            }
            if (i == ticks / 2) {
                // What is on disk once the recorder's writer has caught up: a crash loses nothing of it.
                recorder.flushToDisk();
                r.crashed = (dir / "crash" / fs::path(recorder.flightFolder()).filename()).string();
                fs::create_directories(r.crashed);
                fs::copy(recorder.flightFolder(), r.crashed, fs::copy_options::recursive);
                r.crashedAfterTicks = static_cast<int>(r.lines.size());
            }
            script.advance(12);
            writer.write(script.flightFile());
            RunEventLoop(p, 12000);
        }
        app.frmFlightwire.userClick("cmdStop");
        r.folder = recorder.flightFolder();
        recorder.finishCompressing();  // as it is once the compressor is done
        recording.attach(nullptr);
    }
    for (const auto& d : p.dialogs.shown)
        if (!d.input) r.messages.push_back(d.text);
    return r;
}

}  // namespace fw::test
