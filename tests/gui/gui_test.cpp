// Every window and layout on a real X server, at the scale the run is given (QT_SCALE_FACTOR):
// every caption, option and list entry shows whole, every picture control draws its image, every
// window carries the program's icon, About holds the main window's input, the airline
// confirmation answers No to Return, keep-on-top keeps the window, the reloaded map opens beside
// the main window. A larger system font is walked through as well.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <map>
#include <set>

#include "../platform/qt_app.h"
#include "gui/pictures.h"
#include "window_tour.h"

namespace fw::gui {
namespace {

// Text boxes that scroll by design.
const std::set<QString> kScrolling = {"txtDisclaimer"};

QString Plain(QString caption) {
    return caption.remove(QRegularExpression("&(?!&)")).replace("&&", "&");
}

std::string Name(const QWidget* w) {
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString());
}

// What of a widget's text does not fit in it, or "" when everything shows.
std::string Overflow(QWidget* w) {
    const QFontMetrics fm(w->font());
    QStyle* style = w->style();
    auto tooWide = [&](const QString& text, int needed, int room) {
        return needed > room ? "\"" + text.toStdString() + "\" needs " + std::to_string(needed) + " px, has " +
                                   std::to_string(room)
                             : std::string();
    };
    if (auto* b = qobject_cast<QCheckBox*>(w)) return tooWide(b->text(), b->sizeHint().width(), b->width());
    if (auto* b = qobject_cast<QRadioButton*>(w)) return tooWide(b->text(), b->sizeHint().width(), b->width());
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // As the style sizes a push button: its margin once, its frame on both sides.
        const int margins =
            style->pixelMetric(QStyle::PM_ButtonMargin) + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + (b->text().isEmpty() ? 0 : 4);
        return tooWide(b->text(), fm.horizontalAdvance(Plain(b->text())) + icon + (b->text().isEmpty() ? 0 : margins),
                       b->width());
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        QFont bold = g->font();
        return tooWide(g->title(), QFontMetrics(bold).horizontalAdvance(Plain(g->title())) + 16, g->width());
    }
    if (auto* pic = dynamic_cast<app::PictureLabel*>(w); pic && pic->showsImage()) return {};
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return {};
        const QRect room = l->contentsRect();
        const int flags = l->wordWrap() ? Qt::TextWordWrap : 0;
        const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), flags | Qt::AlignLeft, l->text());
        if (needed.width() > room.width()) return tooWide(l->text(), needed.width(), room.width());
        if (needed.height() > room.height())
            return "\"" + l->text().toStdString() + "\" needs " + std::to_string(needed.height()) + " px high, has " +
                   std::to_string(room.height());
        return {};
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const int room = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        for (int i = 0; i < c->count(); ++i)
            if (auto s = tooWide(c->itemText(i), fm.horizontalAdvance(c->itemText(i)), room); !s.empty()) return s;
        return {};
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->echoMode() != QLineEdit::Normal) return {};
        const int room = e->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
        return tooWide(e->text(), fm.horizontalAdvance(e->text()), room);
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        if (kScrolling.count(p->objectName()) || p->toPlainText().isEmpty()) return {};
        return p->verticalScrollBar()->maximum() > 0 ? "\"" + p->toPlainText().toStdString() + "\" scrolls" : "";
    }
    if (auto* t = qobject_cast<QTabWidget*>(w)) return tooWide("tabs", t->tabBar()->sizeHint().width(), t->width());
    return {};
}

std::vector<std::string> Overflows(QWidget& window) {
    std::vector<std::string> found;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window)) continue;
        if (std::string s = Overflow(w); !s.empty()) found.push_back(Name(w) + ": " + s);
    }
    return found;
}

// The program's icon on the X window itself, as the desktop reads it (the platform's window of
// the moment: X11 makes a new one when a window shows again after a change of its stacking).
bool HasIconOnX(QWidget& window) {
    if (QGuiApplication::platformName() != "xcb") return !window.windowIcon().isNull();
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window.windowHandle()->winId()), "_NET_WM_ICON"});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    if (!out.startsWith("_NET_WM_ICON(CARDINAL)")) ADD_FAILURE() << out.left(200).toStdString();
    return out.startsWith("_NET_WM_ICON(CARDINAL)");
}

// A real pointer click on the X server, near a widget's left edge (a check box's box).
void ClickOnScreen(QWidget& w) {
    const QPoint at = w.mapToGlobal(QPoint(w.height() / 2, w.height() / 2)) * w.devicePixelRatio();
    QProcess::execute("xdotool",
                      {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
}

// The picture controls each scene must show as images.
const std::map<std::string, std::vector<std::pair<std::string, int>>> kPictures = {
    {"splash", {{"imgLogo", -1}}},
    {"about", {{"imgLogo", -1}}},
    {"main-full-idle", {{"imgFltTypeSel", -1}, {"cmdResizeForm", -1}}},
    {"main-compact-idle",
     {{"picSeatbelts2", -1},
      {"picSmoking2", -1},
      {"picSwitch", 0},
      {"picSwitch", 1},
      {"picSwitch", 2},
      {"picSwitch", 3},
      {"cmdResizeForm", -1}}},
    {"main-compact-monitoring", {{"picSeatbelts2", -1}, {"picSmoking2", -1}, {"picSwitch", 1}}},
};

bool ShowsImage(QWidget* w) {
    if (auto* pic = dynamic_cast<app::PictureLabel*>(w)) return pic->showsImage();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return !b->icon().isNull();
    return false;
}

class GuiTest : public ::testing::Test {
protected:
    QApplication& qapp = test::QtApp();
};

TEST_F(GuiTest, EveryWindowAndLayoutShowsWholeWithItsPicturesAndIcon) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    Tour tour;
    std::set<std::string> scenes;
    bool aboutBlocks = false;
    tour.run([&](const std::string& scene, QWidget& window) {
        SCOPED_TRACE(scene);
        scenes.insert(scene);
        window.show();
        QApplication::processEvents();
        for (const auto& s : Overflows(window)) ADD_FAILURE() << s;
        EXPECT_TRUE(HasIconOnX(window));
        // Every picture the model gives shows as an image.
        for (auto* label : window.findChildren<QLabel*>()) {
            auto* pic = dynamic_cast<app::PictureLabel*>(label);
            if (pic && pic->isVisibleTo(&window) && !pic->picture().empty()) {
                EXPECT_TRUE(pic->showsImage()) << Name(pic) << " " << pic->picture();
            }
        }
        if (auto it = kPictures.find(scene); it != kPictures.end()) {
            auto* form = dynamic_cast<app::FormView*>(&window);
            ASSERT_NE(form, nullptr);
            for (const auto& [name, index] : it->second) {
                QWidget* w = form->widgetOf(name, index);
                ASSERT_NE(w, nullptr) << name;
                EXPECT_TRUE(w->isVisibleTo(&window) && ShowsImage(w)) << name << "(" << index << ")";
            }
        }
        if (scene == "about") {
            // About holds every other window's input and stays above the main window.
            app::FormView& main = tour.view->main();
            EXPECT_EQ(QApplication::activeModalWidget(), &window);
            EXPECT_EQ(window.windowHandle()->transientParent(), main.windowHandle());
            EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(tour.view->widget("frmAbout", "txtDisclaimer"))->isReadOnly());
            const int sounds = tour.app.ctl("chkSounds").value;
            ClickOnScreen(*tour.view->widget("frmFlightwire", "chkSounds"));
            aboutBlocks = tour.app.ctl("chkSounds").value == sounds;
        }
    });
    for (const char* scene :
         {"splash", "box-install-the-needed-autosave-dll", "main-full-idle", "settings-inflight-sounds",
          "settings-seatbelt-sign", "settings-atc-and-programs", "about", "main-compact-idle",
          "box-confirm-airline-and-flight", "box-manually-input-airline-and-flight", "box-enter-airline-name",
          "box-enter-flight-number", "box-enter-cruise-speed", "main-full-monitoring", "main-compact-monitoring", "map",
          "map-reloaded"})
        EXPECT_TRUE(scenes.count(scene)) << scene;
    EXPECT_TRUE(aboutBlocks);
    EXPECT_TRUE(tour.aboutClosedByReturn);
    // The same click reaches the main window once About is closed.
    const int sounds = tour.app.ctl("chkSounds").value;
    ClickOnScreen(*tour.view->widget("frmFlightwire", "chkSounds"));
    EXPECT_NE(tour.app.ctl("chkSounds").value, sounds);

    // Return on the airline confirmation keeps looking (No); on the others it takes Yes.
    std::map<std::string, platform::Answer> answers(tour.dialogs.answered.begin(), tour.dialogs.answered.end());
    EXPECT_EQ(answers["Confirm Airline and Flight#"], platform::Answer::No);
    EXPECT_EQ(answers["Manually Input Airline and Flight#?"], platform::Answer::Yes);
    EXPECT_EQ(tour.app.identity.airline, "SKYVALE");

    // The reloaded map window lies beside the main window.
    const QRect main = tour.view->main().frameGeometry();
    const QRect map = tour.view->form("frmMap")->frameGeometry();
    EXPECT_FALSE(main.intersects(map)) << "main " << main.x() << "," << main.y() << " map " << map.x() << ","
                                       << map.y();

    // Keep on top changes the stacking of the same window, where it is.
    app::FormView& w = tour.view->main();
    tour.app.frmFlightwire.setValue("chkKeepOnTop", 0);
    tour.view->refresh();
    QApplication::processEvents();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const WId id = w.windowHandle()->winId();
    const QPoint place = w.pos();
    tour.app.frmFlightwire.click("chkKeepOnTop");
    tour.view->refresh();
    QApplication::processEvents();
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w.windowHandle()->winId(), id);
    EXPECT_EQ(w.pos(), place);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(GuiTest, ALargerSystemFontGrowsTheLayoutAndEverythingStillShowsWhole) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSizeF(before.pointSizeF() * 1.5);
    QApplication::setFont(large);
    {
        Tour tour;
        EXPECT_GT(tour.view->main().layoutScale(), 1.5);
        std::set<std::string> scenes;
        tour.run([&](const std::string& scene, QWidget& window) {
            SCOPED_TRACE(scene);
            scenes.insert(scene);
            window.show();
            QApplication::processEvents();
            for (const auto& s : Overflows(window)) ADD_FAILURE() << s;
        });
        EXPECT_EQ(scenes.size(), 17u);
    }
    QApplication::setFont(before);
}

}  // namespace
}  // namespace fw::gui
