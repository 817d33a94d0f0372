#pragma once
// The simulator installation checks: where FS2002 is, and the AutoSave module and configuration
// that make it save the running flight where this program reads it.
#include <string>

#include "core/app.h"

namespace fw::startup {

// The FS2002 folder as the simulator's installer recorded it in the machine-wide registry; empty
// when it is not recorded.
std::string FindFS2002Path(App& app);

// Start-up: sets install.simulatorFolder from the registry. Without a folder the pilot is told, the main
// window is closed (settings saved) and false is returned.
bool LocateFS2002(App& app);

// Whether the installed AutoSave.cfg holds the three settings this program relies on (the whole
// text lands in txtAutoSavecfg).
bool CheckAutoSavecfg(App& app);

// Start-up: installs AutoSave.dll (when the pilot agrees) and AutoSave.cfg (when the installed one
// is missing or incomplete) from the program folder. Ends the program when the pilot refuses or a
// copy to install is missing.
void InstallAutoSave(App& app);

}  // namespace fw::startup
