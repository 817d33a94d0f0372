// Flightwire: the Qt front end. Wires the platform services to the logic, shows the windows of
// the model and runs the start-up sequence, the event loop and the shut-down sequence.
#ifndef _WIN32
#include <unistd.h>

#include <csignal>
#endif

#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/logbook_window.h"
#include "app/startup_probe.h"
#include "app/view.h"
#include "platform/native/native.h"
#include "platform/qt/qt_browser.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_media.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/qt_shell.h"
#include "record/recorder.h"
#include "shell/config.h"
#include "shell/startup.h"

namespace {

using namespace fw;

// The browser engine refuses to run as root inside its sandbox. No shared OpenGL context is asked
// for: the engine is a module loaded when the map first shows a page, and renders without one.
void PrepareBrowserEngine() {
#ifndef _WIN32
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
#endif
}

#ifdef _WIN32
// Windows ends a program through its windows (the session's end closes them), so the main window's
// own close runs the shut-down sequence there.
void CloseOnSignals(QWidget&) {}
#else

// A request to end from outside (the session ends, the demo stops) closes the main window as the
// pilot would, so the shut-down sequence saves the settings. The signal only writes to a pipe;
// the event loop does the rest.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = write(signalPipe[1], &c, 1);
}

void CloseOnSignals(QWidget& mainWindow) {
    if (pipe(signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, &mainWindow, [&mainWindow] {
        char c;
        [[maybe_unused]] auto n = read(signalPipe[0], &c, 1);
        mainWindow.close();
    });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}
#endif

// Every service of the running program, owned here.
struct QtPlatform {
    explicit QtPlatform(const Config& cfg) : dialogs(cfg.appTitle) {}
    platform::QtEventLoop loop;
    platform::NativeHttpClient inet1{[this] { loop.yield(); }};
    platform::NativeHttpClient inetFtp{[this] { loop.yield(); }};
    platform::NativeHttpClient inetReport{[this] { loop.yield(); }};
    // The sound devices and the browser engine wait until the main window shows.
    platform::DeferredStart deferredStart;
    platform::QtMediaPlayer soundBG{&deferredStart}, soundBG2{&deferredStart};
    platform::QtBrowserView mapBrowser{&deferredStart};
    platform::QtSettingsStore settings;
    platform::NativeRegistry registry;
    platform::NativeFiles files;
    platform::QtDialogs dialogs;
    platform::SystemClock clock;
    platform::SystemRandom random;
    platform::QtTimer timer1, timer2;
    platform::QtInstance instance;
    platform::QtProcess process;
    platform::QtShell shell;
    platform::QtWindowManager windows;

    platform::Services services() {
        return {inet1, inetFtp, soundBG, soundBG2, mapBrowser, settings, registry, files,   dialogs,   clock,
                loop,  random,  timer1,  timer2,   instance,   process,  shell,    windows, inetReport};
    }
};

}  // namespace

int main(int argc, char** argv) {
    PrepareBrowserEngine();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Flightwire");
    QApplication::setQuitOnLastWindowClosed(false);  // the tray keeps a hidden program alive

    Config cfg = config::LoadConfig(QCoreApplication::applicationDirPath().toStdString());
    cfg.dataFolder = platform::QtSettingsStore::DefaultFolder();
    QtPlatform p(cfg);
    app::InstallStartupProbe({"frmSplash", "frmFlightwire"}, "frmFlightwire", [&p] { return p.loop.sleptMs; });
    p.shell.workingFolder = cfg.programFolder;
    // FLW_TIME_SCALE (tests, demos): the clock, the timers and the waits run that many times faster.
    if (const char* scale = std::getenv("FLW_TIME_SCALE"); scale != nullptr && std::atof(scale) > 1) {
        const double s = std::atof(scale);
        p.clock.setScale(s);
        p.loop.timeScale = s;
        p.timer1.timeScale = s;
        p.timer2.timeScale = s;
    }
    // Every flight is recorded: the recorder watches through decorators of the services.
    record::RecordingServices recording(p.services(), cfg);
    platform::Services svc = recording.services();
    App flw(svc, cfg);
    const std::string logbookFolder = cfg.programFolder + "/" + record::kLogbookFolder;
    record::Recorder recorder(flw, logbookFolder);
    recording.attach(&recorder);
    struct Detach {
        record::RecordingServices& r;
        ~Detach() { r.attach(nullptr); }
    } detach{recording};
    flw.frmFlightwire.onUser = [&recorder](const std::string& key, int item, const std::function<void()>& act) {
        recorder.user(key, item, act);
    };
    std::unique_ptr<app::LogbookWindow> logbook;
    flw.frmFlightwire.on("mnuLogbookShow_Click", [&](int) {
        if (!logbook)
            logbook = std::make_unique<app::LogbookWindow>(logbookFolder);
        else
            logbook->reload();
        logbook->show();
        logbook->raise();
        logbook->activateWindow();
    });
    flw.frmFlightwire.on("mnuLogbookFolder_Click", [&](int) {
        std::error_code ec;
        std::filesystem::create_directories(logbookFolder, ec);
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(logbookFolder)));
    });

    app::View view(flw, [&](const Control& c, QWidget* holder) {
        if (c.name == "picMapHolder") p.mapBrowser.attach(holder);
    });
    // The windows show the model after every handler and event, and in yields what it touched.
    auto refresh = [&view] { view.refresh(); };
    p.loop.beforeEvents = [&view] { view.refreshChanged(); };
    p.timer1.afterHandler = refresh;
    p.timer2.afterHandler = refresh;
    p.dialogs.beforeShow = refresh;
    p.shell.afterEvent = refresh;
    p.dialogs.parent = [&view]() -> QWidget* {
        QWidget* w = QApplication::activeWindow();
        return w ? w : (view.main().isVisible() ? &view.main() : nullptr);
    };
    // The tray shows the main window's icon as the model has just set it.
    p.shell.icon = [&view] {
        view.refresh();
        return view.main().windowIcon();
    };
    p.windows.widgetOf = [&view](const std::string& form) -> QWidget* { return view.form(form); };
    p.process.closeMain = [&view] { view.main().close(); };
    p.process.beforeExit = [&p] { p.settings.flush(); };
    p.instance.onActivate = [&view] {
        QWidget& w = view.main();
        w.showNormal();
        w.raise();
        w.activateWindow();
    };
    // The tray icon's menu: "Open" brings the window back.
    QMenu trayMenu;
    trayMenu.addAction("Open", [&] {
        Step(flw, [&] { flw.frmFlightwire.click("mnuOpen"); });
        view.refresh();
    });
    p.shell.setTrayMenu(&trayMenu);

    view.onMainClose = [&] { shell::Form_Unload(flw); };
    CloseOnSignals(view.main());
    shell::Form_Load(flw);
    view.refresh();
    if (view.mainClosed()) return 0;
    // The window is up: the sounds and pages start-up asked for now start, in the order asked.
    QTimer::singleShot(0, [&p] { p.deferredStart.release(); });
    // "--start": monitoring starts as soon as the window is up, as if the pilot pressed Start.
    if (QCoreApplication::arguments().contains("--start")) {
        QTimer::singleShot(0, [&] {
            Step(flw, [&] { flw.frmFlightwire.userClick("cmdStart"); });
            view.refresh();
        });
    }
    return QApplication::exec();
}
