#pragma once
#include "shell/app.h"

namespace fw::account {

// Makes sure every required file is in the program folder and fills lstStartups.
void GetAllFiles(App& app);

}  // namespace fw::account
