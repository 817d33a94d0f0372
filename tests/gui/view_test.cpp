// The windows drawn from the control model, offscreen: the model shows, user actions reach it.
#include "gui/view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include "gui/layout_scale.h"
#include "gui/pictures.h"
#include "../platform/qt_app.h"
#include "test_platform.h"

namespace fw::app {
namespace {

class ViewTest : public ::testing::Test {
protected:
    ViewTest() {
        main.caption = "FLW  v2.00";
        main.visible = true;
        view.refresh();
    }
    template <class W>
    W* widget(const std::string& name, int index = -1) {
        return qobject_cast<W*>(view.widget("frmFlightwire", name, index));
    }
    QApplication& qapp = test::QtApp();  // before any widget
    test::TestApp t;
    Form& main = t.app.frmFlightwire;
    View view{t.app};
};

TEST_F(ViewTest, TheMainWindowShowsTheModel) {
    EXPECT_TRUE(view.main().isVisible());
    EXPECT_EQ(view.main().windowTitle(), "FLW  v2.00");
    auto* sounds = widget<QCheckBox>("chkSounds");
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->text(), "G.S.");
    // Places are the model's at the window's one layout scale.
    const double scale = view.main().layoutScale();
    EXPECT_GE(scale, 1.0);
    EXPECT_EQ(sounds->geometry(), Scaled(QRect(285 - 18, 16 - 0, 78, 17), scale));
    // Controls in a frame sit in its widget, placed relative to it.
    auto* verify = view.widget("frmFlightwire", "cmdVerifyPilot");
    ASSERT_NE(verify, nullptr);
    EXPECT_NE(qobject_cast<QGroupBox*>(verify->parentWidget()), nullptr);
    EXPECT_EQ(verify->geometry().topLeft(), Scaled(QRect(196 - 2, 229 - 214, 50, 20), scale).topLeft());
    EXPECT_FALSE(widget<QWidget>("cmdStop")->isEnabled());
    EXPECT_FALSE(widget<QWidget>("cmdShowURL")->isVisibleTo(&view.main()));

    // Changes of the model show at the next refresh: text, colours, state, geometry, caption.
    Control& line = main("lblfd", 3);
    line.text = "Orig: KJFK \xB0";
    line.foreColor = colours::White;
    main("cmdStop").enabled = true;
    main("picDataComm").backColor = colours::Red;
    main("frameCurrData").left = 0;
    main.caption = "FLW  v2.01";
    view.refresh();
    auto* label = widget<QLabel>("lblfd", 3);
    EXPECT_EQ(label->text(), QString::fromUtf8("Orig: KJFK \u00B0"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_TRUE(widget<QWidget>("cmdStop")->isEnabled());
    EXPECT_EQ(widget<QWidget>("picDataComm")->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(widget<QWidget>("frameCurrData")->x(), 0);
    EXPECT_EQ(view.main().windowTitle(), "FLW  v2.01");
}

TEST_F(ViewTest, AControlChangedInTheModelIsRedrawnAndAnUnchangedOneIsNotTouched) {
    const ControlView* changed = view.main().find("lblfd", 3);
    const ControlView* unchanged = view.main().find("lblfd", 4);
    ASSERT_NE(changed, nullptr);
    ASSERT_NE(unchanged, nullptr);
    const int changedBefore = changed->updates(), unchangedBefore = unchanged->updates();
    // Nothing changed: nothing is redrawn, however often the view is asked.
    view.refresh();
    view.refreshChanged();
    EXPECT_EQ(changed->updates(), changedBefore);

    // A change the model announces shows at the next yield, on that control alone.
    main("lblfd", 3).text = "Alt: 35000";
    main.touch();
    view.refreshChanged();
    EXPECT_EQ(widget<QLabel>("lblfd", 3)->text(), "Alt: 35000");
    EXPECT_EQ(changed->updates(), changedBefore + 1);
    EXPECT_EQ(unchanged->updates(), unchangedBefore);

    // In a yield the view looks only at forms the model touched; after a handler it compares all.
    main("lblfd", 3).text = "Alt: 36000";
    view.refreshChanged();
    EXPECT_EQ(widget<QLabel>("lblfd", 3)->text(), "Alt: 35000");
    view.refresh();
    EXPECT_EQ(widget<QLabel>("lblfd", 3)->text(), "Alt: 36000");
    EXPECT_EQ(unchanged->updates(), unchangedBefore);
}

TEST_F(ViewTest, AClickOnACheckBoxRunsTheModelsHandler) {
    std::vector<int> seen;
    main.on("chkSounds_Click", [&](int) { seen.push_back(main("chkSounds").value); });
    auto* sounds = widget<QCheckBox>("chkSounds");
    ASSERT_NE(sounds, nullptr);
    // On its box: a check box takes clicks on its box and caption only.
    const QPoint box(8, sounds->height() / 2);
    QTest::mouseClick(sounds, Qt::LeftButton, {}, box);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_TRUE(sounds->isChecked());
    // A handler that refuses the change wins over what the widget did by itself.
    main.on("chkSounds_Click", [&](int) { main("chkSounds").value = 1; });
    QTest::mouseClick(sounds, Qt::LeftButton, {}, box);
    EXPECT_EQ(main("chkSounds").value, 1);
    EXPECT_TRUE(sounds->isChecked());
}

TEST_F(ViewTest, OptionsAreExclusivePerFrameAndReportTheirIndex) {
    std::vector<int> clicked;
    main.on("optFltType_Click", [&](int index) { clicked.push_back(index); });
    QTest::mouseClick(widget<QRadioButton>("optFltType", 2), Qt::LeftButton);
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_EQ(main("optFltType", 2).value, 1);
    EXPECT_EQ(main("optFltType", 0).value, 0);
    EXPECT_FALSE(widget<QRadioButton>("optFltType", 0)->isChecked());
    EXPECT_TRUE(widget<QRadioButton>("optFltType", 2)->isChecked());
}

TEST_F(ViewTest, TypingSelectingAndMenusReachTheModel) {
    int changes = 0, about = 0, picked = -2;
    main.on("txtUSERNAME_Change", [&](int) { ++changes; });
    main.on("mnuAbout_Click", [&](int) { ++about; });
    main.on("cmbOpenBids_Click", [&](int) { picked = main("cmbOpenBids").listIndex; });

    auto* user = widget<QLineEdit>("txtUSERNAME");
    user->clear();
    QTest::keyClicks(user, "pilot");
    EXPECT_EQ(main("txtUSERNAME").text, "pilot");
    EXPECT_EQ(changes, 5);

    main("cmbOpenBids").items = {"1001=12/24", "1002=12/25"};
    view.refresh();
    auto* bids = widget<QComboBox>("cmbOpenBids");
    ASSERT_EQ(bids->count(), 2);
    emit bids->activated(1);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(main("cmbOpenBids").text, "1002=12/25");

    QAction* aboutAction = nullptr;
    for (QAction* a : view.main().findChild<QMenuBar*>()->actions())
        if (a->text() == "&About") aboutAction = a;
    ASSERT_NE(aboutAction, nullptr);
    aboutAction->trigger();
    EXPECT_EQ(about, 1);

    // A password box masks once the model gives it a password character.
    main("txtPSWRD").passwordChar = '*';
    view.refresh();
    EXPECT_EQ(widget<QLineEdit>("txtPSWRD")->echoMode(), QLineEdit::Password);
}

TEST_F(ViewTest, ClosingTheMainWindowRunsTheShutDownOnceAndOtherWindowsUnload) {
    int unloads = 0, mapUnloads = 0;
    view.onMainClose = [&] { ++unloads; };
    t.app.frmMap.on("Form_Unload", [&](int) { ++mapUnloads; });
    t.app.frmMap.loaded = t.app.frmMap.visible = true;
    view.refresh();
    EXPECT_TRUE(view.form("frmMap")->isVisible());
    view.form("frmMap")->close();
    EXPECT_EQ(mapUnloads, 1);
    EXPECT_FALSE(t.app.frmMap.visible);
    EXPECT_FALSE(view.form("frmMap")->isVisible());

    view.main().close();
    view.main().close();
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(view.mainClosed());
}

TEST_F(ViewTest, FocusGivenByTheModelRunsGotFocusAndShowsTheSelection) {
    int gotFocus = 0;
    main.on("txtPSWRD_GotFocus", [&](int) {
        ++gotFocus;
        main("txtPSWRD").selStart = 0;
        main("txtPSWRD").selLength = 5;  // "enter"
    });
    view.main().activateWindow();
    QApplication::processEvents();
    main("txtPSWRD").hasFocus = true;
    view.refresh();
    QApplication::processEvents();
    auto* box = widget<QLineEdit>("txtPSWRD");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(gotFocus, 1);
    EXPECT_EQ(box->selectedText(), "enter");

    // The user's own selection is the model's.
    box->setSelection(6, 3);
    EXPECT_EQ(main("txtPSWRD").selStart, 6);
    EXPECT_EQ(main("txtPSWRD").selLength, 3);
}

TEST_F(ViewTest, WhatWaitsForTheMainWindowRunsOnceAfterItPainted) {
    test::TestApp other;
    View fresh{other.app};
    int ran = 0;
    fresh.onMainShown = [&] { ++ran; };
    other.app.frmFlightwire.visible = true;
    other.app.frmFlightwire.touch();
    fresh.refreshChanged();
    ASSERT_NE(fresh.built("frmFlightwire"), nullptr);
    EXPECT_EQ(ran, 0);  // shown, not painted yet
    EXPECT_TRUE(QTest::qWaitForWindowExposed(fresh.built("frmFlightwire")));
    for (int i = 0; i < 100 && ran == 0; ++i) QTest::qWait(20);
    EXPECT_EQ(ran, 1);
    fresh.built("frmFlightwire")->repaint();
    QTest::qWait(50);
    EXPECT_EQ(ran, 1);
}

TEST_F(ViewTest, EachWindowIsBuiltWhenFirstNeededAndShowsTheModelAsItIsThen) {
    test::TestApp other;
    View fresh{other.app};
    // Only the splash is built before anything shows; the main and map windows follow in the pass
    // after a window was on screen, the about and settings windows in the pass after the main one.
    EXPECT_NE(fresh.built("frmSplash"), nullptr);
    for (const char* name : {"frmFlightwire", "frmMap", "frmAbout", "frmSettings"})
        EXPECT_EQ(fresh.built(name), nullptr) << name;
    other.app.frmSplash.visible = true;
    other.app.frmSplash.touch();
    fresh.refreshChanged();
    EXPECT_TRUE(fresh.built("frmSplash")->isVisible());
    EXPECT_EQ(fresh.built("frmFlightwire"), nullptr);
    fresh.refreshChanged();
    EXPECT_NE(fresh.built("frmFlightwire"), nullptr);
    EXPECT_NE(fresh.built("frmMap"), nullptr);
    EXPECT_EQ(fresh.built("frmAbout"), nullptr);

    // Changes to a window not built yet wait; once it is built it shows them, visible as the
    // model has it, as the main window's modal child.
    Form& about = other.app.frmAbout;
    about.caption = "FLW - About";
    about("lblTitle").text = "Flightwire";
    about.visible = true;
    about.touch();
    fresh.refreshChanged();
    FormView* w = fresh.built("frmAbout");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "FLW - About");
    EXPECT_EQ(qobject_cast<QLabel*>(fresh.widget("frmAbout", "lblTitle"))->text(), "Flightwire");
    EXPECT_EQ(w->parentWidget(), fresh.built("frmFlightwire"));
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);

    // Asked for, a window is built at once with the model's state.
    other.app.frmSettings.caption = "FLW - Settings";
    EXPECT_EQ(fresh.form("frmSettings")->windowTitle(), "FLW - Settings");
}

TEST_F(ViewTest, TheSettingsWindowShowsOneFramedPageATab) {
    Form& settings = t.app.frmSettings;
    int tabClicks = 0;
    settings.on("SSTab1_Click", [&](int) { ++tabClicks; });
    settings.visible = true;
    view.refresh();
    FormView* w = view.form("frmSettings");
    auto visible = [&](const std::string& name, int index) {
        return view.widget("frmSettings", name, index)->isVisibleTo(w);
    };
    EXPECT_TRUE(visible("chkInfltSnd", 0));
    EXPECT_FALSE(visible("optSeatbelt", 0));
    EXPECT_FALSE(visible("chkSplProgram", 3));
    // Each page's controls sit in its frame.
    EXPECT_NE(qobject_cast<QGroupBox*>(view.widget("frmSettings", "chkInfltSnd", 0)->parentWidget()), nullptr);

    auto* tabs = qobject_cast<QTabWidget*>(view.widget("frmSettings", "SSTab1"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(2), "Special ATC && Programs");
    tabs->setCurrentIndex(2);
    EXPECT_EQ(tabClicks, 1);
    EXPECT_EQ(settings("SSTab1").listIndex, 2);
    EXPECT_FALSE(visible("chkInfltSnd", 0));
    EXPECT_TRUE(visible("optSpecialATC", 0));
    EXPECT_TRUE(visible("chkSplProgram", 3));
    // OK, Cancel and Apply below the tabs, in that order from the left.
    const QRect ok = view.widget("frmSettings", "cmdOK")->geometry();
    EXPECT_GT(ok.top(), tabs->geometry().bottom());
    EXPECT_LT(ok.left(), view.widget("frmSettings", "cmdCancel")->x());
    EXPECT_LT(view.widget("frmSettings", "cmdCancel")->x(), view.widget("frmSettings", "cmdApply")->x());
}

// A picture's icon draws its sizes when they are shown, yet shows exactly what an icon made of the
// eight sizes drawn at once shows: at those sizes, between them, above them, and disabled.
TEST(PictureIconTest, LooksAsAnIconOfTheEightSizesDrawnAtOnce) {
    test::QtApp();
    for (const char* name : {kProgramIcon, "arrow_left", "switch_on"}) {
        const QString path = PicturePath(name);
        ASSERT_FALSE(path.isEmpty()) << name;
        QIcon eight;
        QSvgRenderer renderer(path);
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QPixmap pm(size, size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            renderer.render(&p, QRectF(0, 0, size, size));
            p.end();
            eight.addPixmap(pm);
        }
        const QIcon icon = PictureIcon(name);
        EXPECT_EQ(icon.availableSizes(), eight.availableSizes()) << name;
        for (int size : {16, 20, 24, 40, 256, 300}) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QImage shown = icon.pixmap(size, mode).toImage();
                EXPECT_EQ(shown, eight.pixmap(size, mode).toImage()) << name << " " << size << " " << mode;
                EXPECT_EQ(icon.actualSize(QSize(size, size), mode), eight.actualSize(QSize(size, size), mode));
            }
        }
    }
    EXPECT_TRUE(PictureIcon("no such picture").isNull());
}

}  // namespace
}  // namespace fw::app
