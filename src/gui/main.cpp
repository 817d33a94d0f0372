// Flightwire: the Qt front end. Wires the platform services to the logic, shows the windows of
// the model and runs the start-up sequence, the event loop and the shut-down sequence.
#ifndef _WIN32
#include <unistd.h>

#include <csignal>
#endif

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/config.h"
#include "gui/command_line.h"
#include "gui/logbook_window.h"
#include "gui/message_log.h"
#include "gui/startup_probe.h"
#include "gui/support_bundle.h"
#include "gui/view.h"
#include "platform/native/native.h"
#include "platform/qt/module_http.h"
#include "platform/qt/qt_browser.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_media.h"
#include "platform/qt/qt_notice.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/qt_shell.h"
#include "record/recorder.h"
#include "startup/startup.h"

namespace {

// The longest the sounds and pages asked for during start-up wait for the main window to paint.
constexpr int kMainShownWaitMs = 2000;

using namespace fw;

// The browser engine refuses to run as root inside its sandbox; without a graphics device it is
// told so at once, instead of finding out with a page of errors from its helper processes. The
// environment set here reaches only this process and the helpers it starts. No shared OpenGL
// context is asked for: the engine is a module loaded when the map first shows a page, and renders
// without one.
void PrepareBrowserEngine() {
#ifndef _WIN32
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    if (QDir("/dev/dri").entryList({"renderD*"}, QDir::System).isEmpty()) {
        platform::Notice("no GPU: the map and the movies are drawn in software.");
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    }
#endif
}

#ifdef _WIN32
// Windows ends a program through its windows (the session's end closes them), so the main window's
// own close runs the shut-down sequence there.
void CloseOnSignals(const std::function<void()>&) {}
#else

// A request to end from outside (the session ends, the demo stops) closes the main window as the
// pilot would, so the shut-down sequence saves the settings. The signal only writes to a pipe;
// the event loop does the rest.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = write(signalPipe[1], &c, 1);
}

void CloseOnSignals(std::function<void()> closeMainWindow) {
    if (pipe(signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [closeMainWindow = std::move(closeMainWindow)] {
        char c;
        [[maybe_unused]] auto n = read(signalPipe[0], &c, 1);
        closeMainWindow();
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

// Version, libraries, system and command line, for the support bundle.
std::string About(const QStringList& args) {
    QString text = "Flightwire " + QCoreApplication::applicationVersion() + "\n";
    text += "Qt " + QString::fromLatin1(qVersion()) + ", platform " + QGuiApplication::platformName() + "\n";
    text += "system: " + QSysInfo::prettyProductName() + ", kernel " + QSysInfo::kernelVersion() + " (" +
            QSysInfo::currentCpuArchitecture() + ")\n";
    text += "saved: " + QDateTime::currentDateTime().toString(Qt::ISODate) + "\n";
    text += "command line: " + args.join(' ') + "\n";
    for (const QString& var : QProcess::systemEnvironment())
        if (var.startsWith("FLW_") || var.startsWith("QT_") || var.startsWith("XDG_") || var.startsWith("DISPLAY=") ||
            var.startsWith("WAYLAND_DISPLAY=") || var.startsWith("WINEPREFIX="))
            text += "environment: " + var + "\n";
    return text.toStdString();
}

// "Save support bundle" on the main window's menu bar, before "Exit": writes the archive to the
// documents folder (else the home folder) and says where it went.
void AddSupportBundleItem(app::FormView& main, std::function<app::SupportInfo()> gather) {
    QMenuBar* bar = main.menuBar();
    if (!bar) return;
    auto* item = new QAction("Save &support bundle", bar);
    item->setObjectName("mnuSupportBundle");
    const QList<QAction*> actions = bar->actions();
    bar->insertAction(actions.isEmpty() ? nullptr : actions.last(), item);
    QObject::connect(item, &QAction::triggered, &main, [&main, gather = std::move(gather)] {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        const QString name = "flightwire-support-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
        try {
            const std::string path =
                app::SaveSupportBundle(gather(), folder.toStdString(), name.toStdString(), std::time(nullptr));
            QMessageBox::information(
                &main, "Flightwire",
                "The support bundle was saved as\n" + QString::fromStdString(path) +
                    "\n\nIt holds the version, the configuration, the settings without the "
                    "password, the last messages and the last flight's recording when there is one.");
        } catch (const std::exception& e) {
            QMessageBox::warning(&main, "Flightwire",
                                 "The support bundle could not be saved:\n" + QString::fromUtf8(e.what()));
        }
    });
}

#ifdef _WIN32
using WebClient = platform::NativeHttpClient;
#else
// The web client's libraries load at the first request, not on the way to the first window.
using WebClient = platform::ModuleHttpClient;
#endif

// Every service of the running program, owned here.
struct QtPlatform {
    explicit QtPlatform(const Config& cfg) : dialogs(cfg.appTitle) {}
    platform::QtEventLoop loop;
    WebClient webPages{[this] { loop.yield(); }};
    WebClient downloads{[this] { loop.yield(); }};
    WebClient reports{[this] { loop.yield(); }};
    // The sound devices and the browser engine wait until the main window shows.
    platform::DeferredStart deferredStart;
    platform::SoundHost soundPlayer;  // the process the sounds play in
    platform::QtMediaPlayer interfaceSounds{soundPlayer, &deferredStart}, ambientSounds{soundPlayer, &deferredStart};
    platform::QtBrowserView mapBrowser{&deferredStart};
    platform::QtSettingsStore settings;
    platform::NativeRegistry registry;
    platform::NativeFiles files;
    platform::QtDialogs dialogs;
    platform::SystemClock clock;
    platform::SystemRandom random;
    platform::QtTimer tickTimer, intervalTimer;
    platform::QtInstance instance;
    platform::QtProcess process;
    platform::QtShell shell;
    platform::QtWindowManager windows;

    platform::Services services() {
        return {webPages, downloads, interfaceSounds, ambientSounds, mapBrowser, settings,  registry,
                files,    dialogs,   clock,           loop,          random,     tickTimer, intervalTimer,
                instance, process,   shell,           windows,       reports};
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The command line first: --help and --version need no display.
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const app::CommandLine cl = app::ParseCommandLine(args, VersionText(Config{}));
    if (cl.exitNow) {
        std::fputs(cl.out.c_str(), stdout);
        std::fputs(cl.err.c_str(), stderr);
        return cl.exitCode;
    }
    app::InstallMessageHandling(cl.verbose);
    PrepareBrowserEngine();
    platform::QtMediaPlayer::PreferLightDecoders();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Flightwire");
    QApplication::setApplicationVersion(QString::fromStdString(VersionText(Config{})));
    QGuiApplication::setDesktopFileName("com.skyvale.Flightwire");
    QApplication::setQuitOnLastWindowClosed(false);  // the tray keeps a hidden program alive
    // Qt's image code converts and scales the larger pictures (the splash) on the global pool's
    // threads. Idle, they end a second after their work rather than thirty seconds: a program that
    // sits beside the simulator holds no idle threads.
    QThreadPool::globalInstance()->setExpiryTimeout(1000);

    const std::string exeDir = QCoreApplication::applicationDirPath().toStdString();
    Config cfg = config::LoadConfig(exeDir);
    cfg.dataFolder = platform::QtSettingsStore::DefaultFolder();
    // An installed program brings the sounds along: the user's program folder gets those it lacks.
    if (const std::string data = config::InstalledDataFolder(exeDir); !data.empty())
        config::CopyMissingFiles(data + "/sounds", cfg.programFolder);
    QtPlatform p(cfg);
    app::InstallStartupProbe({"frmSplash", "frmFlightwire"}, "frmFlightwire", [&p] { return p.loop.sleptMs; });
    p.shell.workingFolder = cfg.programFolder;
    // FLW_TIME_SCALE (tests, demos): the clock, the timers and the waits run that many times faster.
    if (const char* scale = std::getenv("FLW_TIME_SCALE"); scale != nullptr && std::atof(scale) > 1) {
        const double s = std::atof(scale);
        p.clock.setScale(s);
        p.loop.timeScale = s;
        p.tickTimer.timeScale = s;
        p.intervalTimer.timeScale = s;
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
    p.tickTimer.afterHandler = refresh;
    p.intervalTimer.afterHandler = refresh;
    p.dialogs.beforeShow = refresh;
    p.shell.afterEvent = refresh;
    p.dialogs.parent = [&view]() -> QWidget* {
        QWidget* w = QApplication::activeWindow();
        app::FormView* main = view.built("frmFlightwire");
        return w ? w : (main && main->isVisible() ? main : nullptr);
    };
    // The tray shows the main window's icon as the model has just set it.
    p.shell.icon = [&view] {
        view.refresh();
        return view.mainIcon();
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

    // The main window's widgets are built while the splash shows.
    view.whenBuilt(flw.frmFlightwire.name(), [&](app::FormView& main) {
        AddSupportBundleItem(main, [&] {
            app::SupportInfo info;
            info.about = About(args);
            info.configuration = config::ConfigText(flw.cfg);
            info.settingsFile = p.settings.fileOf(flw.cfg.exeName);
            info.recordingsRoot = logbookFolder;
            info.messages = app::ProgramLog().lines();
            return info;
        });
    });

    view.onMainClose = [&] { startup::Form_Unload(flw); };
    CloseOnSignals([&view] { view.main().close(); });
    startup::Form_Load(flw);
    view.refresh();
    if (view.mainClosed()) return 0;
    // Once the main window is on screen the sounds and pages start-up asked for start, in the order
    // asked: their libraries load after the window has painted. A window that does not paint soon
    // (started minimised) holds them no longer than a moment.
    view.onMainShown = [&p] { p.deferredStart.release(); };
    QTimer::singleShot(kMainShownWaitMs, [&p] { p.deferredStart.release(); });
    // "--start": monitoring starts as soon as the window is up, as if the pilot pressed Start.
    if (cl.start) {
        QTimer::singleShot(0, [&] {
            Step(flw, [&] { flw.frmFlightwire.userClick("cmdStart"); });
            view.refresh();
        });
    }
    return QApplication::exec();
}
