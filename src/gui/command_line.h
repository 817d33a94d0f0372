#pragma once
// The program's command line, read before any window or display is touched: --help and --version
// answer at once, an unknown option ends with status 2, the rest tells how to run.
#include <QStringList>
#include <string>

namespace fw::app {

struct CommandLine {
    bool start = false;    // --start: press Start as soon as the main window is up
    bool verbose = false;  // --verbose: the libraries' own messages are shown too
    // Set when the program must end at once (help, version, a bad option): what to print where,
    // and the exit status.
    bool exitNow = false;
    int exitCode = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// args as the process received them (the program's name first). The window system's own options
// (-platform, -display, -style ...) are accepted and left to the application object.
CommandLine ParseCommandLine(const QStringList& args, const std::string& version);

}  // namespace fw::app
