#pragma once
#include "shell/app.h"

namespace fw::shell {

// The start-up sequence (the main window's Form_Load).
void Form_Load(App& app);
// The shut-down sequence (Form_Unload).
void Form_Unload(App& app);

}  // namespace fw::shell
