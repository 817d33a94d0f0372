// The Qt platform services: settings files, timers and yields, single instance, boxes, volumes.
#include <gtest/gtest.h>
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
#include <filesystem>
#include <fstream>

#include "common/text.h"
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

TEST(QtInstanceTest, ASecondStartFindsTheFirstAndRaisesIt) {
    test::QtApp();
    test::TempDir dir;
    QtInstance first("flightwire", dir.str(), "xcb-0"), second("flightwire", dir.str(), "xcb-0");
    int raised = 0;
    first.onActivate = [&] { ++raised; };
    EXPECT_FALSE(first.anotherRunning());
    EXPECT_TRUE(second.anotherRunning());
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
    QtMediaPlayer player(&start);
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

TEST(QtMediaPlayerTest, TheMediaLibrariesLoadWithTheFirstSoundOpenedAndANoticeComesOnce) {
    test::QtApp();
    DeferredStart start;
    start.release();
    QtMediaPlayer first(&start), second(&start);
    first.setVolume(-600);
    EXPECT_FALSE(Mapped("libQt6Multimedia"));  // players made, nothing opened: no media library

    Notices.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepNotice);
    test::TempDir dir;
    const std::string sound = dir.str() + "/nonexistent.wav";
    first.open(sound);
    second.open(sound);
    second.play();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(Mapped("libQt6Multimedia"));
    EXPECT_EQ(first.fileName(), sound);
    second.stop();
    EXPECT_FALSE(second.isPlaying());
    // Two players, at most one notice (no sound device on this machine, or none if it has one).
    EXPECT_LE(Notices.size(), 1) << Notices.join("; ").toStdString();
    second.close();
    EXPECT_TRUE(second.fileName().empty());
}

}  // namespace
}  // namespace fw::platform
