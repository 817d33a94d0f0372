#pragma once
// The cabin panel: the seat-belt and no-smoking signs, the four toggle switches (keep on top,
// general sounds, in-flight sounds, map) and the sound check boxes behind them. A sign or switch
// picture holds its state in its tag, "ON" or "OFF"; its look is copied from a hidden picture.
#include "core/app.h"

namespace fw::cabin {

// The switch elements of picSwitch, each standing for one check box.
inline constexpr int kSwitchKeepOnTop = 0;
inline constexpr int kSwitchSounds = 1;
inline constexpr int kSwitchInfltSounds = 2;
inline constexpr int kSwitchMap = 3;

// The sign toggles: a chime, then both copies of the sign change to the state opposite to the
// clicked copy's ("OFF" goes on, anything else goes off). The monitoring tick switches the seat
// belts through picSeatbelts2_Click.
void picSeatbelts_Click(App& app);
void picSeatbelts2_Click(App& app);
void picSmoking_Click(App& app);
void picSmoking2_Click(App& app);

// The switch toggle: a click (only while the flight-type frame is hidden), the picture turns over
// and its check box follows (which runs the box's click handling when its value changes).
void picSwitch_Click(App& app, int index);
// Shows switch element index as on or off (tag, picture, tool tip) without touching its box.
void ShowSwitch(App& app, int index, bool on);

// The sound check boxes: with the compact panel hidden the switch picture follows the box;
// switching off silences MPSoundBG at once.
void chkSounds_Click(App& app);
void chkInfltSounds_Click(App& app);
// The compact twins hand their value to the main boxes.
void chkSounds2_Click(App& app);
void chkInfltSounds2_Click(App& app);

// Connects the cabin panel's controls of the main window to the handlers above.
void WireCabin(App& app);

}  // namespace fw::cabin
