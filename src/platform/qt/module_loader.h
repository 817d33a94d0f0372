#pragma once
// The program's plug-in modules (flightwire-browser, flightwire-media) and helper programs
// (flightwire-sound): looked for beside the
// program, in the library folder of an installed program (../lib/flightwire), and in the build.
#include <QFunctionPointer>
#include <QString>

namespace fw::platform {

// The module's entry point `entry` from the module file `name` (no suffix), or nullptr when no
// module of that name loads or it lacks the entry. A loaded module stays loaded.
QFunctionPointer LoadModuleEntry(const char* name, const char* entry);

// The path of the helper program `name` where the modules are looked for, or empty when none is there.
QString FindProgramFile(const char* name);

}  // namespace fw::platform
