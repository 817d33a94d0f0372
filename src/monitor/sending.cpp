#include "monitor/sending.h"

#include "cabin/sound.h"
#include "common/text.h"
#include "monitor/report.h"
#include "monitor/tick.h"

namespace fw::monitor {

namespace {

constexpr const char* kErrorCaption = "SV Communication ERROR";
constexpr int kFirstTimeoutSecs = 300;
constexpr int kRetryTimeoutSecs = 600;

std::string Now(App& app) {
    return FormatHhMm(app.svc.clock.now());
}

void RaiseAlarm(App& app) {
    app.mainWindow.txtPilotInfo.text =
        "Skyvale Communication ERROR, PAUSE your flight until it shows a GREEN indicator at upper right of panel.";
    app.frmFlightwire.touch();
    // Pausing the simulator keeps the flying time that could not be reported; where the platform
    // cannot find its window, the message box below still asks the pilot to do it.
    Step(app, [&] { app.svc.windows.sendKeyToWindow(kSimulatorWindow, 'p'); });
    app.svc.dialogs.message(
        "E R R O R: It is recommended that you PAUSE your flight, until the data communications" + text::kCRLF +
        "color coded image turns green!  Otherwise, if you keep flying you will loose ALL this time forward!" +
        text::kCRLF + text::kCRLF +
        "It will continue to try to send your last data every 30 seconds, if not resolved shortly" + text::kCRLF +
        "Please contact the Flightwire maintainers at the Skyvale forums and let them know of the problem." +
        text::kCRLF + "Thank you and sorry for any inconvenience.   (Press OK to begin retrying to send last data)");
}

// Twenty seconds in which window events are served.
void WaitBeforeRetry(App& app) {
    for (int round = 0; round < 200; ++round) {
        app.svc.loop.sleepMs(100);
        app.yield();
        if (app.closing) return;
    }
}

std::string PendingReportPath(const App& app) {
    return app.cfg.dataFolder + "\\" + kPendingReportFile;
}

// Only an address of the organisation's report page is ever sent from the file.
bool IsReportAddress(const App& app, const std::string& address) {
    return text::StartsWith(address, app.cfg.serverBase + kReportPage + "?") &&
           address.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

std::optional<std::string> PendingReport(App& app) {
    if (app.cfg.dataFolder.empty()) return std::nullopt;
    std::optional<std::string> pending = app.svc.files.readAll(PendingReportPath(app));
    if (!pending) return std::nullopt;
    while (!pending->empty() && (pending->back() == '\n' || pending->back() == '\r')) pending->pop_back();
    if (IsReportAddress(app, *pending)) return pending;
    app.svc.files.remove(PendingReportPath(app));  // not a report of ours: nothing to send
    return std::nullopt;
}

void SendPendingReport(App& app) {
    // Start pressed while a report is being sent: that report is the one on disk.
    if (app.schedule.reportOutstanding) return;
    std::optional<std::string> pending;
    Step(app, [&] { pending = PendingReport(app); });
    if (pending) SendReport(app, *pending);
}

void SendReport(App& app, const std::string& wireAddress) {
    auto& inet = app.svc.reports;
    struct Sending {
        bool& flag;
        explicit Sending(bool& f) : flag(f) { flag = true; }
        ~Sending() { flag = false; }
        Sending(const Sending&) = delete;
        Sending& operator=(const Sending&) = delete;
    } sending(app.schedule.reportOutstanding);
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    auto& reply = app.wt.txtResults;

    // On disk before the first attempt, in one piece, until the server accepts it: a crash or a
    // close during the attempts leaves it for the next Start, which sends it first.
    Step(app, [&] {
        if (!app.cfg.dataFolder.empty()) app.svc.files.writeReplacing(PendingReportPath(app), wireAddress + "\r\n");
    });
    Step(app, [&] {
        if (inet.timeoutSeconds() != kFirstTimeoutSecs) inet.setTimeoutSeconds(kFirstTimeoutSecs);
    });
    while (true) {
        Step(app, [&] { inet.cancel(); });
        reply.clear();
        Step(app, [&] { reply = inet.fetch(wireAddress); });
        win.picDataComm.toolTip = "Data Comm. status with Skyvale as of " + Now(app);
        f.touch();
        if (text::Contains(reply, kReportAccepted)) break;
        // The shut-down cancelled the attempt: the report stays on disk for the next Start, and
        // nobody is left to alarm.
        if (app.closing) return;

        // The alarm is raised once per run of failures: the caption keeps the error until a success.
        if (!text::Contains(win.lblLastSent.text, kErrorCaption)) RaiseAlarm(app);
        win.lblLastSent.text = std::string(kErrorCaption) + "! " + Now(app);
        win.picDataComm.backColor = colours::Red;
        f.touch();
        Step(app, [&] { cabin::PlayAmbientSound(app, "beep.wav", -100); });
        WaitBeforeRetry(app);
        // The program is closing: nothing is left to retry for.
        if (app.closing) return;
        Step(app, [&] { inet.setTimeoutSeconds(kRetryTimeoutSecs); });
    }
    Step(app, [&] {
        if (!app.cfg.dataFolder.empty()) app.svc.files.remove(PendingReportPath(app));
    });
    win.lblLastSent.text = "Data sent: " + Now(app);
    win.picDataComm.backColor = colours::Green;
    f.touch();
}

void ShowConditionNotice(App& app, const std::string& condition) {
    auto refreshTray = [&] {
        if (!app.layout.inTray || app.mainWindow.chkStopSysTray.checked()) return;
        // The tray icon is put back so that its tip shows the new condition.
        Step(app, [&] {
            app.svc.shell.trayRemove();
            app.frmFlightwire.fire(app.mainWindow.cmdSysTray, "Click");
        });
    };
    if (condition != "Unload") {
        if (app.schedule.lastStatus.empty()) {
            refreshTray();
            app.snapshot.noNewData = condition != "Good";
        } else if (app.schedule.lastStatus != condition) {
            refreshTray();
            app.snapshot.noNewData = condition != "Good" && condition != "Stop";
        }
    }
    if (condition != app.schedule.lastStatus) app.schedule.lastStatus = condition;
}

}  // namespace fw::monitor
