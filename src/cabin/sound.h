#pragma once
#include <string>

#include "core/app.h"

namespace fw::cabin {

// Plays an interface sound (click, sign chime) from the program folder on MPSoundBG. Volume in
// hundredths of a decibel below full level; 0 means -800.
void PlaySound(App& app, const std::string& strFilename, int intVolumeIN);
// The same on MPSoundBG2: the background sounds the monitoring tick chooses (beep, hum, applause).
void PlaySound2(App& app, const std::string& strFilename, int intVolumeIN);
// Plays in-flight announcement intSndNum (1..10) on MPSoundBG, once per phase.
void PlayInfltSound(App& app, int intSndNum);

}  // namespace fw::cabin
