#pragma once
#include <string>

#include "core/app.h"

namespace fw::cabin {

// Plays an interface sound (click, sign chime) from the program folder on MPSoundBG. Volume in
// hundredths of a decibel below full level; 0 means -800.
void PlayInterfaceSound(App& app, const std::string& fileName, int volume);
// The same on MPSoundBG2: the background sounds the monitoring tick chooses (beep, hum, applause).
void PlayAmbientSound(App& app, const std::string& fileName, int volume);
// Plays in-flight announcement soundNumber (1..10) on MPSoundBG, once per phase.
void PlayAnnouncement(App& app, int soundNumber);

}  // namespace fw::cabin
