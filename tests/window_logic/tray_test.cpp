// The tray icon and the keep-on-top switch.
#include "window_logic/tray.h"

#include "monitor/tick.h"
#include "window_logic_fixture.h"

namespace fw::window_logic {
namespace {

using TrayTest = test::ChromeTest;

// Four cases cover both inputs: while the start button is enabled the tip reads not running
// whatever the snapshot says, and only once it is disabled does the no-new-data flag choose
// between the two running tips.
TEST_F(TrayTest, TheTipFollowsTheMonitoringState) {
    struct Case {
        bool startEnabled;
        bool noNewData;
        const char* tip;
    } cases[] = {{true, false, "FLW-Not Running"},
                 {true, true, "FLW-Not Running"},
                 {false, true, "FLW-Running but no new data"},
                 {false, false, "FLW-Running"}};
    for (const auto& c : cases) {
        f("cmdStart").enabled = c.startEnabled;
        app.snapshot.noNewData = c.noNewData;
        EXPECT_EQ(TrayTip(app), c.tip);
    }
}

// Starting from a shown window with the stop-in-tray box ticked, one click must play exactly one
// click sound, swap in the greyed picture, put the icon up with the not-running tip, clear the
// box, and hide and minimise the window.
TEST_F(TrayTest, SysTrayBeforeMonitoringShowsTheGreyedIconAndHidesTheWindow) {
    f.visible = true;
    f("chkStopSysTray").value = 1;
    f.click("cmdSysTray");
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(app.layout.mainIcon, f("picSVdis").picture);
    EXPECT_TRUE(shell.trayVisible());
    EXPECT_EQ(shell.trayTip, "FLW-Not Running");
    EXPECT_TRUE(app.layout.inTray);
    EXPECT_EQ(f("chkStopSysTray").value, 0);
    EXPECT_FALSE(f.visible);
    EXPECT_EQ(f.windowState, WindowState::Minimized);

    // Other mouse events on the icon leave everything as it is; the shell shows the tray menu itself.
    shell.trayCallback("LeftUp");
    shell.trayCallback("RightUp");
    EXPECT_FALSE(f.visible);
    EXPECT_TRUE(shell.trayVisible());
}

// The fake shell takes the add and then drops the icon, so the window has to stay normal and
// shown; the main icon still switches to the active picture because monitoring is on.
TEST_F(TrayTest, ARefusedIconLeavesTheWindowShown) {
    shell.refuseTray = true;
    f.visible = true;
    // Disabling the start buttons makes the state read as running, which is what picks picSV here
    // over the greyed picSVdis seen before monitoring.
    Monitoring(true);
    f.click("cmdSysTray2");
    EXPECT_EQ(app.layout.mainIcon, f("picSV").picture);
    EXPECT_TRUE(f.visible);
    EXPECT_EQ(f.windowState, WindowState::Normal);
    EXPECT_FALSE(app.layout.inTray);
}

TEST_F(TrayTest, WithoutANotificationAreaTheSysTrayButtonsAreOffAndSayWhy) {
    shell.noNotificationArea = true;
    // Wired again because the fixture's constructor already ran WireWindows while a notification
    // area was present.
    WireWindows(app);
    for (const char* button : {"cmdSysTray", "cmdSysTray2"}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(f(button).enabled);
        EXPECT_EQ(f(button).toolTip, kNoTrayTip);
    }
    // The compact layout's twin keeps that state.
    f.click("cmdResizeForm");
    EXPECT_FALSE(f("cmdSysTray2").enabled);
    EXPECT_TRUE(f("cmdSysTray2").visible);
}

TEST_F(TrayTest, OpenFromTheTrayMenuBringsTheWindowBack) {
    // The Open item sits in the hidden zmnuFlightwire menu, so the test clicks it directly after
    // sending the window to the tray.
    EXPECT_EQ(f("mnuOpen").container, "zmnuFlightwire");
    EXPECT_EQ(f("mnuOpen").text, "Open");
    EXPECT_FALSE(f("zmnuFlightwire").visible);
    f.click("cmdSysTray");
    f.click("mnuOpen");
    EXPECT_FALSE(app.layout.inTray);
    EXPECT_TRUE(f.visible);
    EXPECT_EQ(f.windowState, WindowState::Normal);
    EXPECT_FALSE(shell.trayVisible());
    EXPECT_FALSE(app.layout.trayHooked);
}

TEST_F(TrayTest, StatusChangesRefreshTheIconUntilADoubleClickBringsTheWindowBack) {
    Monitoring(true);
    f.click("cmdSysTray");
    monitor::ShowConditionNotice(app, "Bad");  // the icon comes again, with the click
    EXPECT_EQ(shell.trayAdds, 2);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_FALSE(f.visible);

    shell.trayCallback("LeftDoubleClick");
    EXPECT_TRUE(f.visible);
    EXPECT_EQ(f.windowState, WindowState::Normal);
    EXPECT_FALSE(shell.trayVisible());
    // The stop-in-tray box, which entering the tray clears, is ticked again by the double-click.
    EXPECT_EQ(f("chkStopSysTray").value, 1);
    EXPECT_TRUE(app.layout.inTray);  // only "Open" clears it
    EXPECT_EQ(app.layout.mainIcon, f("picSV").picture);

    monitor::ShowConditionNotice(app, "Good");
    // With the window back, a status change no longer adds the icon again.
    EXPECT_EQ(shell.trayAdds, 2);
    EXPECT_TRUE(f.visible);
    shell.trayCallback("LeftDoubleClick");  // unhooked: nothing more happens
    EXPECT_FALSE(shell.trayVisible());
}

TEST_F(TrayTest, KeepOnTopFollowsItsBoxAndKeepsTheCompactSwitchInStep) {
    AlwaysOnTop(app);  // unchecked: nothing changes
    EXPECT_TRUE(p.windows.topmost.empty());
    EXPECT_FALSE(f.topmost);

    f.click("chkKeepOnTop");
    EXPECT_TRUE(p.windows.topmost["frmFlightwire"]);
    EXPECT_TRUE(f.topmost);
    EXPECT_EQ(f("picSwitch", 0).tag, "ON");
    EXPECT_EQ(f("picSwitch", 0).toolTip, "Keep on top is ON");

    // In the compact layout one click on the switch takes the window out of the band.
    f.click("cmdResizeForm");
    f.click("picSwitch", 0);
    EXPECT_EQ(f("chkKeepOnTop").value, 0);
    EXPECT_FALSE(p.windows.topmost["frmFlightwire"]);
    EXPECT_EQ(f("picSwitch", 0).tag, "OFF");

    // Setting the value directly first makes setValue a change from 0 to 1; the twin box then
    // ticks the main box and makes the window topmost again.
    f("chkKeepOnTop2").value = 0;
    f.setValue("chkKeepOnTop2", 1);
    EXPECT_EQ(f("chkKeepOnTop").value, 1);
    EXPECT_TRUE(p.windows.topmost["frmFlightwire"]);
}

}  // namespace
}  // namespace fw::window_logic
