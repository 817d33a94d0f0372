#pragma once
#include <string>

#include "shell/app.h"

namespace fw::cabin {

// Plays a general sound from the program folder on the background player at a volume
// (hundredths of a decibel below full level).
void PlaySound2(App& app, const std::string& strFilename, int intVolumeIN);

}  // namespace fw::cabin

namespace fw::cabin {

// Plays an interface sound (click, sign chime) on MPSoundBG.
void PlaySound(App& app, const std::string& strFilename, int intVolumeIN);

}  // namespace fw::cabin
