#pragma once
// The program's plug-in modules (flightwire-browser, flightwire-media): looked for beside the
// program, in the library folder of an installed program (../lib/flightwire), and in the build.
#include <QFunctionPointer>

namespace fw::platform {

// The module's entry point `entry` from the module file `name` (no suffix), or nullptr when no
// module of that name loads or it lacks the entry. A loaded module stays loaded.
QFunctionPointer LoadModuleEntry(const char* name, const char* entry);

}  // namespace fw::platform
