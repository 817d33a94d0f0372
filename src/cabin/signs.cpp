#include "cabin/signs.h"

#include <string>

#include "cabin/sound.h"

namespace fw::cabin {

namespace {

constexpr const char* kOn = "ON";
constexpr const char* kOff = "OFF";

struct Sign {
    Control& picture;        // the full panel's copy
    Control& twin;           // the compact panel's copy
    const Control& onImage;  // hidden pictures holding the two looks
    const Control& offImage;
    const char* tipName;  // "Seatbelts" is ON / OFF
};
Sign Seatbelts(MainWindow& win) {
    return {win.picSeatbelts, win.picSeatbelts2, win.picSeatbeltsOn, win.picSeatbeltsOff, "Seatbelts"};
}
Sign Smoking(MainWindow& win) {
    return {win.picSmoking, win.picSmoking2, win.picSmokingOn, win.picSmokingOff, "No Smoking"};
}

// The check box that a switch of the cabin panel stands for.
struct Switch {
    Control& box;
    const char* tipLabel;
};
Switch SwitchAt(MainWindow& win, int index) {
    switch (index) {
        case 0:
            return {win.chkKeepOnTop, "Keep on top is"};
        case 1:
            return {win.chkSounds, "General sounds is"};
        case 2:
            return {win.chkInfltSounds, "Inflight sounds is"};
        case 3:
            return {win.chkMap, "Map is"};
        default:
            throw ControlNotFound("frmFlightwire.picSwitch(" + std::to_string(index) + ")");
    }
}

// A picture's look: what the hidden image holder shows (its picture and colours).
void CopyImage(Control& to, const Control& from) {
    to.picture = from.picture;
    to.backColor = from.backColor;
    to.foreColor = from.foreColor;
}

void ToggleSign(App& app, const Sign& sign, const Control& clicked) {
    PlayInterfaceSound(app, "atdisc.wav", -500);
    const bool on = clicked.tag == kOff;
    for (Control* c : {&sign.picture, &sign.twin}) {
        c->tag = on ? kOn : kOff;
        CopyImage(*c, on ? sign.onImage : sign.offImage);
        c->toolTip = std::string(sign.tipName) + (on ? " is ON" : " is OFF");
    }
    app.frmFlightwire.touch();
}

void SoundBoxClick(App& app, int index) {
    MainWindow& win = app.mainWindow;
    const bool on = SwitchAt(win, index).box.value == 1;
    // With the compact panel hidden the switch would not otherwise show the box's new state: the
    // tag is set to the opposite so that the toggle turns it over to the box's state.
    Step(app, [&] {
        if (win.frameSigns.visible) return;
        win.picSwitch[index].tag = on ? kOff : kOn;
        picSwitch_Click(app, index);
    });
    if (!on) Step(app, [&] { app.svc.interfaceSounds.stop(); });
}

// Handlers run with their errors passed over, so that a fault in one never ends the program.
void Wire(Form& f, App& app, const Control& control, const std::string& event, void (*handler)(App&)) {
    f.on(control, event, [&app, handler](int) { Step(app, [&] { handler(app); }); });
}

}  // namespace

void picSeatbelts_Click(App& app) {
    const Sign sign = Seatbelts(app.mainWindow);
    ToggleSign(app, sign, sign.picture);
}
void picSeatbelts2_Click(App& app) {
    const Sign sign = Seatbelts(app.mainWindow);
    ToggleSign(app, sign, sign.twin);
}
void picSmoking_Click(App& app) {
    const Sign sign = Smoking(app.mainWindow);
    ToggleSign(app, sign, sign.picture);
}
void picSmoking2_Click(App& app) {
    const Sign sign = Smoking(app.mainWindow);
    ToggleSign(app, sign, sign.twin);
}

void ShowSwitch(App& app, int index, bool on) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    const Switch s = SwitchAt(win, index);
    Control& c = win.picSwitch[index];
    c.tag = on ? kOn : kOff;
    CopyImage(c, on ? win.picSwitchOn : win.picSwitchOff);
    c.toolTip = std::string(s.tipLabel) + (on ? " ON" : " OFF");
    f.touch();
}

void picSwitch_Click(App& app, int index) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    const Switch s = SwitchAt(win, index);
    if (!win.frameOptions.visible) PlayInterfaceSound(app, "click.wav", -500);
    const bool on = win.picSwitch[index].tag == kOff;
    ShowSwitch(app, index, on);
    f.setValue(s.box, on ? 1 : 0);
}

void chkSounds_Click(App& app) {
    SoundBoxClick(app, kSwitchSounds);
}
void chkInfltSounds_Click(App& app) {
    SoundBoxClick(app, kSwitchInfltSounds);
}

void chkSounds2_Click(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    f.setValue(win.chkSounds, win.chkSounds2.value);
}

void chkInfltSounds2_Click(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    f.setValue(win.chkInfltSounds, win.chkInfltSounds2.value);
}

void WireCabin(App& app) {
    Form& f = app.frmFlightwire;
    Wire(f, app, app.mainWindow.picSeatbelts, "Click", picSeatbelts_Click);
    Wire(f, app, app.mainWindow.picSeatbelts2, "Click", picSeatbelts2_Click);
    Wire(f, app, app.mainWindow.picSmoking, "Click", picSmoking_Click);
    Wire(f, app, app.mainWindow.picSmoking2, "Click", picSmoking2_Click);
    f.on(app.mainWindow.picSwitch, "Click", [&app](int index) { Step(app, [&] { picSwitch_Click(app, index); }); });
    Wire(f, app, app.mainWindow.chkSounds, "Click", chkSounds_Click);
    Wire(f, app, app.mainWindow.chkInfltSounds, "Click", chkInfltSounds_Click);
    Wire(f, app, app.mainWindow.chkSounds2, "Click", chkSounds2_Click);
    Wire(f, app, app.mainWindow.chkInfltSounds2, "Click", chkInfltSounds2_Click);
}

}  // namespace fw::cabin
