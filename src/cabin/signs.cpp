#include "cabin/signs.h"

#include <array>
#include <string>

#include "cabin/sound.h"

namespace fw::cabin {

namespace {

constexpr const char* kOn = "ON";
constexpr const char* kOff = "OFF";

struct Sign {
    const char* picture;  // the full panel's copy
    const char* twin;     // the compact panel's copy
    const char* onImage;  // hidden pictures holding the two looks
    const char* offImage;
    const char* tipName;  // "Seatbelts" is ON / OFF
};
constexpr Sign kSeatbelts{"picSeatbelts", "picSeatbelts2", "picSeatbeltsOn", "picSeatbeltsOff", "Seatbelts"};
constexpr Sign kSmoking{"picSmoking", "picSmoking2", "picSmokingOn", "picSmokingOff", "No Smoking"};

struct Switch {
    const char* box;
    const char* tipLabel;
};
constexpr std::array<Switch, 4> kSwitches = {{
    {"chkKeepOnTop", "Keep on top is"},
    {"chkSounds", "General sounds is"},
    {"chkInfltSounds", "Inflight sounds is"},
    {"chkMap", "Map is"},
}};

const Switch& SwitchAt(int index) {
    if (index < 0 || index >= static_cast<int>(kSwitches.size()))
        throw ControlNotFound("frmFlightwire.picSwitch(" + std::to_string(index) + ")");
    return kSwitches[static_cast<std::size_t>(index)];
}

// A picture's look: what the hidden image holder shows (its picture and colours).
void CopyImage(Control& to, const Control& from) {
    to.picture = from.picture;
    to.backColor = from.backColor;
    to.foreColor = from.foreColor;
}

void ToggleSign(App& app, const Sign& sign, const char* clicked) {
    PlaySound(app, "atdisc.wav", -500);
    Form& f = app.frmFlightwire;
    const bool on = f(clicked).tag == kOff;
    for (const char* name : {sign.picture, sign.twin}) {
        Control& c = f(name);
        c.tag = on ? kOn : kOff;
        CopyImage(c, f(on ? sign.onImage : sign.offImage));
        c.toolTip = std::string(sign.tipName) + (on ? " is ON" : " is OFF");
    }
    f.touch();
}

void SoundBoxClick(App& app, int index) {
    Form& f = app.frmFlightwire;
    const bool on = f(SwitchAt(index).box).value == 1;
    // With the compact panel hidden the switch would not otherwise show the box's new state: the
    // tag is set to the opposite so that the toggle turns it over to the box's state.
    Step(app, [&] {
        if (f("frameSigns").visible) return;
        f("picSwitch", index).tag = on ? kOff : kOn;
        picSwitch_Click(app, index);
    });
    if (!on) Step(app, [&] { app.svc.soundBG.stop(); });
}

// Handlers run with their errors passed over, so that a fault in one never ends the program.
void Wire(Form& f, App& app, const std::string& name, void (*handler)(App&)) {
    f.on(name, [&app, handler](int) { Step(app, [&] { handler(app); }); });
}

}  // namespace

void picSeatbelts_Click(App& app) {
    ToggleSign(app, kSeatbelts, kSeatbelts.picture);
}
void picSeatbelts2_Click(App& app) {
    ToggleSign(app, kSeatbelts, kSeatbelts.twin);
}
void picSmoking_Click(App& app) {
    ToggleSign(app, kSmoking, kSmoking.picture);
}
void picSmoking2_Click(App& app) {
    ToggleSign(app, kSmoking, kSmoking.twin);
}

void ShowSwitch(App& app, int index, bool on) {
    Form& f = app.frmFlightwire;
    const Switch& s = SwitchAt(index);
    Control& c = f("picSwitch", index);
    c.tag = on ? kOn : kOff;
    CopyImage(c, f(on ? "picSwitchOn" : "picSwitchOff"));
    c.toolTip = std::string(s.tipLabel) + (on ? " ON" : " OFF");
    f.touch();
}

void picSwitch_Click(App& app, int index) {
    Form& f = app.frmFlightwire;
    const Switch& s = SwitchAt(index);
    if (!f("frameOptions").visible) PlaySound(app, "click.wav", -500);
    const bool on = f("picSwitch", index).tag == kOff;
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
    Form& f = app.frmFlightwire;
    f.setValue("chkSounds", f("chkSounds2").value);
}

void chkInfltSounds2_Click(App& app) {
    Form& f = app.frmFlightwire;
    f.setValue("chkInfltSounds", f("chkInfltSounds2").value);
}

void WireCabin(App& app) {
    Form& f = app.frmFlightwire;
    Wire(f, app, "picSeatbelts_Click", picSeatbelts_Click);
    Wire(f, app, "picSeatbelts2_Click", picSeatbelts2_Click);
    Wire(f, app, "picSmoking_Click", picSmoking_Click);
    Wire(f, app, "picSmoking2_Click", picSmoking2_Click);
    f.on("picSwitch_Click", [&app](int index) { Step(app, [&] { picSwitch_Click(app, index); }); });
    Wire(f, app, "chkSounds_Click", chkSounds_Click);
    Wire(f, app, "chkInfltSounds_Click", chkInfltSounds_Click);
    Wire(f, app, "chkSounds2_Click", chkSounds2_Click);
    Wire(f, app, "chkInfltSounds2_Click", chkInfltSounds2_Click);
}

}  // namespace fw::cabin
