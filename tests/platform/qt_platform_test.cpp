// The Qt platform services: settings files, timers and yields, single instance, boxes, volumes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/text.h"
#include "platform/qt/module_http.h"
#include "platform/qt/qt_browser.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_media.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/qt_shell.h"
#include "qt_app.h"
#include "temp_dir.h"

namespace fw::platform {
namespace {

TEST(QtSettingsStoreTest, KeepsTextsInAPrivateIniFilePerApplication) {
    test::QtApp();
    test::TempDir dir;
    const std::string folder = dir.str() + "/config/Flightwire";
    {
        QtSettingsStore store(folder);
        EXPECT_EQ(store.get("Flightwire", "Pilot", "USERNAME"), "");  // missing reads as ""
        store.set("Flightwire", "Pilot", "USERNAME", "jsmith");
        store.set("Flightwire", "Pilot", "PSWRD", "p=ss;word, with \"quotes\"");
        store.set("Flightwire", "Options", "strLastURL", "http://h/applet/dr.asp?AA=1&BB=2");
        store.set("Flightwire", "Last", "MovieTitle", "Caf\xE9 10\xB0");  // Windows-1252
        store.set("Other", "Pilot", "USERNAME", "someone else");
    }
    const std::string file = folder + "/Flightwire.ini";
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(file);
    std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(ini.find("[Pilot]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("USERNAME=jsmith"), std::string::npos) << ini;

    // A new store (the next run) reads back every text as it was written.
    QtSettingsStore again(folder);
    EXPECT_EQ(again.get("Flightwire", "Pilot", "USERNAME"), "jsmith");
    EXPECT_EQ(again.get("Flightwire", "Pilot", "PSWRD"), "p=ss;word, with \"quotes\"");
    EXPECT_EQ(again.get("Flightwire", "Options", "strLastURL"), "http://h/applet/dr.asp?AA=1&BB=2");
    EXPECT_EQ(again.get("Flightwire", "Last", "MovieTitle"), "Caf\xE9 10\xB0");
    EXPECT_EQ(again.get("Other", "Pilot", "USERNAME"), "someone else");
    EXPECT_EQ(again.get("Flightwire", "Pilot", "PILNO"), "");
}

TEST(QtSettingsStoreTest, TheFolderIsMadePrivateOnEveryStart) {
    test::QtApp();
    test::TempDir dir;
    const std::string folder = dir.str() + "/config/Flightwire";
    { QtSettingsStore first(folder); }
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Opened up since (by hand, by a backup tool): the next start closes it again, before any write.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    QtSettingsStore again(folder);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(QtSettingsStoreTest, HandEditedFilesReadAsTheRegistryWould) {
    test::QtApp();
    test::TempDir dir;
    dir.put("Flightwire.ini", "[Last]\nMovieTitle=Up, Down, Away\n[options]\nkeepontop=N\n");
    QtSettingsStore store(dir.str());
    EXPECT_EQ(store.get("Flightwire", "Last", "MovieTitle"), "Up, Down, Away");  // a list is one text
    // Section and key names ignore case, for reading and for writing.
    EXPECT_EQ(store.get("Flightwire", "Options", "KeepOnTop"), "N");
    store.set("Flightwire", "Options", "KeepOnTop", "Y");
    EXPECT_EQ(store.get("Flightwire", "options", "keepontop"), "Y");
    EXPECT_EQ(dir.read("Flightwire.ini").find("KeepOnTop"), std::string::npos) << dir.read("Flightwire.ini");
}

TEST(QtTimerTest, FiresInTheEventLoopAndNeverOverlapsItself) {
    test::QtApp();
    QtEventLoop loop;
    QtTimer timer;
    int started = 0, nested = 0, running = 0;
    timer.setHandler([&] {
        ++started;
        if (running) ++nested;
        ++running;
        loop.sleepMs(60);  // waits with yields: the timer falls due again meanwhile
        --running;
    });
    timer.setInterval(5);
    timer.setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (started < 2 && clock.elapsed() < 5000) loop.sleepMs(10);
    timer.setEnabled(false);
    EXPECT_GE(started, 2);
    EXPECT_EQ(nested, 0);

    // An interval of 0 keeps an enabled timer quiet.
    int fired = 0;
    QtTimer quiet;
    quiet.setHandler([&] { ++fired; });
    quiet.setEnabled(true);
    quiet.setInterval(0);
    loop.sleepMs(30);
    EXPECT_EQ(fired, 0);
}

TEST(QtEventLoopTest, YieldsRunPendingEventsAndTheHookFirst) {
    test::QtApp();
    QtEventLoop loop;
    loop.throttle = std::chrono::milliseconds(0);
    std::vector<std::string> order;
    loop.beforeEvents = [&] { order.push_back("hook"); };
    QTimer::singleShot(0, [&] { order.push_back("event"); });
    loop.yield();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "hook");
    EXPECT_EQ(order[1], "event");
}

// A sleep shows the model first, runs the events that come while it lasts, and lasts its time.
TEST(QtEventLoopTest, ASleepRunsEventsAsTheyComeForItsWholeTime) {
    test::QtApp();
    QtEventLoop loop;
    std::vector<std::string> order;
    loop.beforeEvents = [&] { order.push_back("hook"); };
    QTimer::singleShot(20, [&] { order.push_back("event"); });
    QElapsedTimer clock;
    clock.start();
    loop.sleepMs(120);
    EXPECT_GE(clock.elapsed(), 110);
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "event"}));
    // Slept time is counted as asked, whatever the time scale.
    loop.timeScale = 4;
    clock.restart();
    loop.sleepMs(200);
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_EQ(loop.sleptMs, 320);
}

TEST(QtInstanceTest, ASecondStartFindsTheFirstAndRaisesIt) {
    test::QtApp();
    test::TempDir dir;
    QtInstance first("flightwire", dir.str(), "xcb-0"), second("flightwire", dir.str(), "xcb-0");
    int raised = 0;
    first.onActivate = [&] { ++raised; };
    EXPECT_FALSE(first.anotherRunning());
    EXPECT_TRUE(second.anotherRunning());
    // The socket the second copy knocks at is its owner's only.
    struct stat socket {};
    ASSERT_EQ(stat((first.basePath() + ".socket").c_str(), &socket), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 077, 0u);
    second.activateOther("FLW  v2.00");
    QElapsedTimer clock;
    clock.start();
    while (raised == 0 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(raised, 1);
}

// Another display, or a lock left behind by a copy that died, is no running copy.
TEST(QtInstanceTest, OnlyALivingCopyOnTheSameDisplayCounts) {
    test::QtApp();
    test::TempDir dir;
    QtInstance onFirstDisplay("flightwire", dir.str(), "xcb-90");
    ASSERT_FALSE(onFirstDisplay.anotherRunning());
    QtInstance onSecondDisplay("flightwire", dir.str(), "xcb-91");
    EXPECT_FALSE(onSecondDisplay.anotherRunning());

    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(QString::fromStdString(dir.str() + "/flightwire-xcb-92.lock"));
        std::_Exit(lock.tryLock(0) ? 0 : 1);  // ends holding the lock: its file stays behind
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "flightwire-xcb-92.lock"));
    QtInstance afterACrash("flightwire", dir.str(), "xcb-92");
    EXPECT_FALSE(afterACrash.anotherRunning());
    QtInstance thirdCopy("flightwire", dir.str(), "xcb-92");
    EXPECT_TRUE(thirdCopy.anotherRunning());
}

TEST(QtDialogsTest, ShowsTheTextWithItsButtonsAndTheDefaultTitle) {
    test::QtApp();
    QtDialogs qtDialogs("FLW");
    Dialogs& dialogs = qtDialogs;  // as the logic calls it, with its default title
    QString title, text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.message("Install AutoSave.DLL ?\r\n10\xB0", Buttons::YesNo, Icon::Question), Answer::No);
    EXPECT_EQ(title, "FLW");
    EXPECT_EQ(text, QString::fromUtf8("Install AutoSave.DLL ?\n10\u00B0"));
}

TEST(QtDialogsTest, ReturnPressesTheNamedDefaultAndEscapeCancelsOrSaysNo) {
    test::QtApp();
    QtDialogs qtDialogs("FLW");
    Dialogs& dialogs = qtDialogs;
    struct Case {
        Buttons buttons;
        DefaultButton defaultButton;
        Qt::Key key;
        Answer answer;
    } cases[] = {
        {Buttons::YesNo, DefaultButton::First, Qt::Key_Return, Answer::Yes},
        {Buttons::YesNo, DefaultButton::Second, Qt::Key_Return, Answer::No},  // the airline confirmation
        {Buttons::YesNo, DefaultButton::First, Qt::Key_Escape, Answer::No},
        {Buttons::OKCancel, DefaultButton::First, Qt::Key_Escape, Answer::Cancel},
        {Buttons::YesNoCancel, DefaultButton::Third, Qt::Key_Return, Answer::Cancel},
        {Buttons::OK, DefaultButton::First, Qt::Key_Escape, Answer::OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // The key goes where the pilot's would: to the control that has the focus.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, c.key);
        });
        EXPECT_EQ(dialogs.message("Are you flying the following?", c.buttons, Icon::Question, {}, c.defaultButton),
                  c.answer);
        // The doubles answer as Return does.
        if (c.key == Qt::Key_Return) {
            EXPECT_EQ(DefaultAnswer(c.buttons, c.defaultButton), c.answer);
        }
    }
}

TEST(QtWindowManagerTest, TopmostKeepsTheWindowShownAndScreensMeasureInTwips) {
    test::QtApp();
    QWidget window;
    window.show();
    QtWindowManager wm;
    wm.widgetOf = [&](const std::string& form) { return form == "frmFlightwire" ? &window : nullptr; };
    const WId id = window.windowHandle()->winId();
    wm.setTopmost("frmFlightwire", true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowHandle()->winId(), id);  // the same native window, not a new one
    wm.setTopmost("frmFlightwire", false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    wm.setTopmost("frmMap", true);  // a window not made yet: nothing happens

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(wm.screenWidthTwips(), screen.width() * 15);
    EXPECT_EQ(wm.screenHeightTwips(), screen.height() * 15);
    // Without X11 there is no window to send the pause key to.
    EXPECT_FALSE(wm.sendKeyToWindow("Microsoft Flight Simulator 2002", 'p'));
}

TEST(QtMediaPlayerTest, MP3SoundsPreferTheLightDecoderUnlessTheUserRankedIt) {
    const QByteArray saved = qgetenv("GST_PLUGIN_FEATURE_RANK");
    const bool wasSet = qEnvironmentVariableIsSet("GST_PLUGIN_FEATURE_RANK");
    qunsetenv("GST_PLUGIN_FEATURE_RANK");
    QtMediaPlayer::PreferLightDecoders();
    EXPECT_EQ(qgetenv("GST_PLUGIN_FEATURE_RANK"), "mpg123audiodec:MAX");
    qputenv("GST_PLUGIN_FEATURE_RANK", "mpg123audiodec:NONE,avdec_mp3:PRIMARY");
    QtMediaPlayer::PreferLightDecoders();
    EXPECT_EQ(qgetenv("GST_PLUGIN_FEATURE_RANK"), "mpg123audiodec:MAX,mpg123audiodec:NONE,avdec_mp3:PRIMARY");
    if (wasSet)
        qputenv("GST_PLUGIN_FEATURE_RANK", saved);
    else
        qunsetenv("GST_PLUGIN_FEATURE_RANK");
}

TEST(QtMediaPlayerTest, VolumesInHundredthsOfADecibelBecomeLinearGain) {
    const std::pair<int, float> cases[] = {{0, 1.0f}, {-2000, 0.1f}, {-600, 0.501f}, {-10000, 0.0f}, {100, 1.0f}};
    for (const auto& [db, gain] : cases) EXPECT_NEAR(QtMediaPlayer::Gain(db), gain, 0.001f) << db;
}

// Whether a library whose file name holds `name` is mapped into this process.
bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

TEST(DeferredStartTest, SoundsAndPagesAskedForDuringStartUpWaitForTheWindowThenRunInOrder) {
    test::QtApp();
    DeferredStart start;
    SoundHost host;
    QtMediaPlayer player(host, &start);
    QWidget holder;
    QtBrowserView browser(&start);
    browser.attach(&holder);

    // Start-up asks for the map page and the start-up sound: neither the browser engine nor the
    // player is made yet, but the logic sees what it asked for.
    browser.place(0, 0, 100, 80);
    browser.navigate("http://127.0.0.1:9/map");
    browser.show();
    player.setAutoStart(true);
    player.open("/nonexistent/fejh.aif");
    EXPECT_EQ(browser.currentUrl(), "http://127.0.0.1:9/map");
    EXPECT_EQ(player.fileName(), "/nonexistent/fejh.aif");
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(QtBrowserView::EngineLoaded());
    EXPECT_FALSE(Mapped("libQt6WebEngineCore"));

    // A sound stopped and closed before the window shows is never opened.
    player.close();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.fileName().empty());

    // Released with the map hidden again: still nothing of the engine.
    browser.hide();
    start.release();
    EXPECT_FALSE(QtBrowserView::EngineLoaded());
    EXPECT_FALSE(Mapped("libQt6WebEngineCore"));
    EXPECT_FALSE(start.held());

    // Work asked for after the release runs at once.
    int ran = 0;
    start.run([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

// The notices given while a test runs.
QStringList Notices;
void KeepNotice(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QByteArray(context.category) == "flightwire") Notices << text;
}

// A silent 16-bit mono WAV file of `ms` milliseconds at 8 kHz.
std::string SilentWav(const std::string& path, int ms) {
    const auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    const std::uint32_t data = 16u * static_cast<std::uint32_t>(ms);
    std::ofstream(path, std::ios::binary)
        << "RIFF" << le(36 + data, 4) << "WAVEfmt " << le(16, 4) << le(1, 2) << le(1, 2) << le(8000, 4) << le(16000, 4)
        << le(2, 2) << le(16, 2) << "data" << le(data, 4) << std::string(data, '\0');
    return path;
}

// The processes this one started and has not yet seen end.
std::vector<int> Children() {
    std::vector<int> out;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream kids(task.path() / "children");
        for (int pid; kids >> pid;) out.push_back(pid);
    }
    return out;
}

TEST(QtMediaPlayerTest, SoundsPlayInAProcessOfTheirOwnForTheirLengthWhichEndsAfterThem) {
    test::QtApp();
    test::TempDir dir;
    DeferredStart start;
    start.release();
    SoundHost host;
    QtMediaPlayer first(host, &start), second(host, &start);
    Notices.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepNotice);

    // Opened with auto-start: playing at once, in a process of its own.
    const std::string sound = SilentWav(dir.str() + "/chime.wav", 700);
    first.setVolume(-600);
    first.setAutoStart(true);
    first.open(sound);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(first.isPlaying());
    EXPECT_EQ(first.fileName(), sound);
    EXPECT_TRUE(host.running());
    EXPECT_EQ(Children().size(), 1u);
    // The other player, a file it cannot read: not playing once the sound player has looked.
    second.setAutoStart(true);
    second.open(dir.str() + "/nonexistent.wav");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second.isPlaying(); }, 10000));
    EXPECT_TRUE(first.isPlaying());

    // The sound plays as long as it lasts, and the player process goes a moment after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.isPlaying(); }, 10000));
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_TRUE(host.running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host.running() && Children().empty(); }, 10000));
    EXPECT_GE(clock.elapsed(), 600 + SoundHost::kLingerMs);

    // Played again, and stopped: a new process, and stopped at once.
    first.play();
    EXPECT_TRUE(first.isPlaying());
    EXPECT_TRUE(host.running());
    first.stop();
    EXPECT_FALSE(first.isPlaying());
    first.close();
    EXPECT_TRUE(first.fileName().empty());
    qInstallMessageHandler(previous);

    // The media libraries never come into the program.
    EXPECT_FALSE(Mapped("libQt6Multimedia"));
    EXPECT_FALSE(Mapped("libgstreamer"));
    // At most one notice (no sound device on this machine, or none if it has one).
    EXPECT_LE(Notices.size(), 1) << Notices.join("; ").toStdString();
}

TEST(QtMediaPlayerTest, AMissingOrCrashedSoundPlayerIsASoundNotPlayedWithANotice) {
    test::QtApp();
    test::TempDir dir;
    const std::string sound = SilentWav(dir.str() + "/hum.wav", 5000);
    Notices.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepNotice);
    const auto noticed = [](const char* text) { return Notices.filter(text).size() == 1; };

    // No sound player where it is looked for.
    SoundHost missing(QString::fromStdString(dir.str() + "/flightwire-sound"));
    QtMediaPlayer silent(missing);
    silent.setAutoStart(true);
    silent.open(sound);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !silent.isPlaying(); }, 5000));
    EXPECT_TRUE(noticed("could not be started")) << Notices.join("; ").toStdString();

    // A sound player killed while a long sound plays: the sound is over, the next one plays.
    SoundHost host;
    QtMediaPlayer player(host);
    player.setAutoStart(true);
    player.open(sound);
    ASSERT_EQ(Children().size(), 1u);
    QTest::qWait(300);
    ASSERT_TRUE(player.isPlaying());
    kill(Children()[0], SIGKILL);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, 5000));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(noticed("ended unexpectedly")) << Notices.join("; ").toStdString();
    player.play();
    EXPECT_TRUE(player.isPlaying());
    QTest::qWait(500);
    EXPECT_TRUE(player.isPlaying());
    player.stop();
    qInstallMessageHandler(previous);
}

TEST(ModuleHttpClientTest, TheWebLibrariesLoadAtTheFirstRequestWhichGetsItsSettings) {
    test::QtApp();
    httplib::Server server;
    server.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    ModuleHttpClient client;
    client.setTimeoutSeconds(7);
    client.cancel();
    EXPECT_EQ(client.timeoutSeconds(), 7);
    EXPECT_FALSE(client.stillExecuting());
    EXPECT_EQ(client.responseHeaders(), "");
    EXPECT_FALSE(ModuleHttpClient::Loaded());
    EXPECT_FALSE(Mapped("libcurl"));

    EXPECT_EQ(client.fetch("http://127.0.0.1:" + std::to_string(port) + "/ping"), "pong");
    EXPECT_TRUE(ModuleHttpClient::Loaded());
    EXPECT_TRUE(Mapped("libcurl"));
    EXPECT_EQ(client.responseHeaders().rfind(kStatusOK, 0), 0u) << client.responseHeaders();
    EXPECT_EQ(client.timeoutSeconds(), 7);
    server.stop();
    serving.join();
}

}  // namespace
}  // namespace fw::platform
