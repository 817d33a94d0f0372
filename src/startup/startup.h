#pragma once
#include "core/app.h"

namespace fw::startup {

// Registers every window handler of the program (start-up does it first; the replay tool too).
void WireHandlers(App& app);
// The start-up sequence (the main window's Form_Load).
void Form_Load(App& app);
// The shut-down sequence (Form_Unload).
void Form_Unload(App& app);

// The start-up sound, only with general sounds on: a random one of the candidates in lstStartups,
// or the program's own "fejh.aif" when there are fewer than two.
void PlayStartupSound(App& app);

}  // namespace fw::startup
