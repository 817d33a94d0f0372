// Flightwire: the Qt front end. Wires the platform services to the logic, shows the windows of
// the model and runs the start-up sequence, the event loop and the shut-down sequence.
#ifndef _WIN32
#include <unistd.h>

#include <csignal>
#endif

#include <QApplication>
#include <QMenu>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>

#include "app/startup_probe.h"
#include "app/view.h"
#include "platform/native/native.h"
#include "platform/qt/qt_browser.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_media.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/qt_shell.h"
#include "shell/config.h"
#include "shell/startup.h"

namespace {

using namespace fw;

// The browser engine refuses to run as root inside its sandbox.
void PrepareBrowserEngine() {
#ifndef _WIN32
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
    platform::QtMediaPlayer soundBG, soundBG2;
    platform::QtBrowserView mapBrowser;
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
        return {inet1, inetFtp, soundBG,  soundBG2, mapBrowser, settings, registry, files,      dialogs,
                clock, loop,    random,   timer1,   timer2,     instance, process,  shell, windows, inetReport};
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
    platform::Services svc = p.services();
    App flw(svc, cfg);

    app::View view(flw, [&](const Control& c, QWidget* holder) {
        if (c.name == "picMapHolder") p.mapBrowser.attach(holder);
    });
    auto refresh = [&view] { view.refresh(); };
    // Besides after every event, handler and yield: a change made anywhere else shows soon.
    QTimer refreshTimer;
    QObject::connect(&refreshTimer, &QTimer::timeout, refresh);
    refreshTimer.start(100);
    p.loop.beforeEvents = refresh;
    p.timer1.afterHandler = refresh;
    p.timer2.afterHandler = refresh;
    p.dialogs.beforeShow = refresh;
    p.dialogs.parent = [&view]() -> QWidget* {
        QWidget* w = QApplication::activeWindow();
        return w ? w : (view.main().isVisible() ? &view.main() : nullptr);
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
    // "--start": monitoring starts as soon as the window is up, as if the pilot pressed Start.
    if (QCoreApplication::arguments().contains("--start")) {
        QTimer::singleShot(0, [&] {
            Step(flw, [&] { flw.frmFlightwire.click("cmdStart"); });
            view.refresh();
        });
    }
    return QApplication::exec();
}
