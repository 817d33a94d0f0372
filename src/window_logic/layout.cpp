/*
 * Switches the main window between its full layout and a compact one that shows only the
 * current-data frame. It also resizes windows by interior size, toggles data-line colours and sets
 * the topmost band. The resize arrow's tag holds the layout in force, and cmdResizeForm_Click
 * reads it to choose between ToCompact and ToFull. ToFull puts the frames back at the positions
 * start-up recorded in app.layout, and both layouts call Size, which keeps the window's border
 * while changing its interior.
 */
#include "window_logic/layout.h"

#include <array>
#include <utility>

#include "cabin/sound.h"

namespace fw::window_logic {

namespace {

// The arrow's tag values: kFull while the full layout shows, kCompact while the compact one does.
constexpr const char* kFull = "Left";
constexpr const char* kCompact = "Right";

// The compact layout's twins of the main buttons: button, twin.
std::array<std::pair<Control*, Control*>, 3> Twins(MainWindow& win) {
    return {{{&win.cmdStart, &win.cmdStart2}, {&win.cmdStop, &win.cmdStop2}, {&win.cmdSysTray, &win.cmdSysTray2}}};
}

// The arrow's look comes from a hidden holder button: its picture (and caption, none).
void ShowArrow(Control& button, const Control& holder) {
    button.picture = holder.picture;
    button.text = holder.text;
}

void ToCompact(App& app) {
    MainWindow& win = app.mainWindow;
    Control& arrow = win.cmdResizeForm;
    ShowArrow(arrow, win.cmdArrowRight);
    arrow.tag = kCompact;
    win.framePilotInfo.visible = false;
    win.frameStartStop.visible = false;
    Control& data = win.frameCurrData;
    data.left = 0;
    // The data frame moves to the left edge just below the arrow, and the window shrinks to the
    // frame's width and to the arrow's bottom plus kCurrDataHeight.
    data.top = arrow.top + arrow.height;
    Size(app, data.width, data.top + kCurrDataHeight);
    // The twins take the buttons' state now; starting or stopping later sets both pairs itself.
    for (const auto& [button, twin] : Twins(win)) {
        twin->enabled = button->enabled;
        twin->visible = true;
    }
    // The signs frame shows only in the compact layout.
    win.frameSigns.visible = true;
}

void ToFull(App& app) {
    MainWindow& win = app.mainWindow;
    Control& arrow = win.cmdResizeForm;
    ShowArrow(arrow, win.cmdArrowLeft);
    arrow.tag = kFull;
    Control& pilot = win.framePilotInfo;
    pilot.left = app.layout.pilotInfoLeftTwips;
    pilot.visible = true;
    Control& options = win.frameStartStop;
    options.left = app.layout.startStopLeftTwips;
    options.visible = true;
    Control& data = win.frameCurrData;
    data.left = app.layout.currentDataLeftTwips;
    // The data frame returns to the options frame's top, and its left comes from the value
    // recorded at start-up.
    data.top = win.frameOptions.top;
    Size(app, app.layout.widthTwips, app.layout.heightTwips);
    // Only the twins are hidden; the main buttons keep the state they had.
    for (const auto& twin : Twins(win)) twin.second->visible = false;
    win.frameSigns.visible = false;
}

void SetTopmost(App& app, bool on) {
    // The form's flag and the system's topmost setting change together inside one Step.
    Step(app, [&] {
        Form& f = app.frmFlightwire;
        f.topmost = on;
        f.touch();
        app.svc.windows.setTopmost(f.name(), on);
    });
}

}  // namespace

// Example: at 15 twips per pixel, a width of 5700 twips and an interior of 370 pixels give an
// interior of 5550 twips and a border of 150; asking for 300 pixels gives 300 × 15 + 150 = 4650
// twips.
void Size(App& app, Form& sForm, int sWidth, int sHeight) {
    const int twipsX = app.svc.windows.twipsPerPixelX();
    const int twipsY = app.svc.windows.twipsPerPixelY();
    // A window that never had an interior size counts as all interior.
    const int innerWidth = sForm.scaleWidth > 0 ? sForm.scaleWidth * twipsX : sForm.width;
    const int innerHeight = sForm.scaleHeight > 0 ? sForm.scaleHeight * twipsY : sForm.height;
    const int borderWidth = sForm.width - innerWidth;
    const int borderHeight = sForm.height - innerHeight;
    sForm.width = sWidth * twipsX + borderWidth;
    sForm.height = sHeight * twipsY + borderHeight;
    sForm.scaleWidth = sWidth;
    sForm.scaleHeight = sHeight;
    sForm.touch();
}

void Size(App& app, int width, int height) {
    Size(app, app.frmFlightwire, width, height);
}

void cmdResizeForm_Click(App& app) {
    // Any tag other than kFull, including an empty one, counts as compact, so the click switches
    // to the full layout.
    if (app.mainWindow.cmdResizeForm.tag == kFull)
        ToCompact(app);
    else
        ToFull(app);
    app.frmFlightwire.touch();
}

void lblFD_switch_Click(App& app, int Index) {
    cabin::PlayInterfaceSound(app, "click.wav", -500);
    Control& line = app.mainWindow.lblfd[Index];
    // Only a white line turns green; a line of any other colour turns white on its click.
    if (line.foreColor == colours::White) {
        line.foreColor = colours::Green;
        line.tag = colours::kGreenLineTag;
    } else {
        line.foreColor = colours::White;
        line.tag = kDataLineWhite;
    }
    app.frmFlightwire.touch();
}

void AlwaysOnTop(App& app) {
    // Does nothing when the box is unchecked; taking the window out of the band is left to
    // RemoveFromOnTop.
    if (!app.mainWindow.chkKeepOnTop.checked()) return;
    SetTopmost(app, true);
}

void RemoveFromOnTop(App& app) {
    SetTopmost(app, false);
}

}  // namespace fw::window_logic
