// The command line: answers without a display, and a clear refusal of what it does not know.
#include "gui/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "temp_dir.h"

namespace fw::app {
namespace {

// Builds the argument list as the system passes it, with the program path first, and parses it for
// version 2.00, which is what the --version case expects to see printed.
CommandLine Parse(std::initializer_list<const char*> args) {
    QStringList list{"/usr/bin/flightwire"};
    for (const char* a : args) list << a;
    return ParseCommandLine(list, "2.00");
}

TEST(CommandLineTest, OptionsAndTheirOutcomes) {
    // One row per command line: exitNow and exitCode are the parser's decision, and inOut and
    // inErr must occur in the outputs, so an empty text always matches.
    struct Case {
        std::initializer_list<const char*> args;
        bool exitNow;
        int exitCode;
        bool start, verbose;
        const char* inOut;  // a text the standard output holds
        const char* inErr;  // a text the standard error holds
    };
    // The window system's options pass through without ending the run; an unknown option, a stray
    // argument or a missing value ends it with code 2, even after -h.
    const Case cases[] = {
        {{}, false, 0, false, false, "", ""},
        {{"--start", "--verbose"}, false, 0, true, true, "", ""},
        {{"-platform", "offscreen", "--start"}, false, 0, true, false, "", ""},
        {{"--style=fusion", "-reverse"}, false, 0, false, false, "", ""},
        {{"--help"}, true, 0, false, false, "Usage: flightwire [options]", ""},
        {{"-h", "--bogus"}, true, 2, false, false, "", "Unknown option 'bogus'"},
        {{"--version"}, true, 0, false, false, "Flightwire 2.00\n", ""},
        {{"--bogus"}, true, 2, false, false, "", "flightwire: Unknown option 'bogus'.\nTry 'flightwire --help'"},
        {{"-x"}, true, 2, false, false, "", "Unknown option 'x'"},
        {{"flight.flt"}, true, 2, false, false, "", "unexpected argument 'flight.flt'"},
        {{"-platform"}, true, 2, false, false, "", "Missing value after '-platform'"},
    };
    for (const Case& c : cases) {
        const CommandLine cl = Parse(c.args);
        // Failures are labelled by the first argument only.
        const std::string what = c.args.size() ? *c.args.begin() : "(none)";
        EXPECT_EQ(cl.exitNow, c.exitNow) << what;
        EXPECT_EQ(cl.exitCode, c.exitCode) << what;
        EXPECT_EQ(cl.start, c.start) << what;
        EXPECT_EQ(cl.verbose, c.verbose) << what;
        EXPECT_NE(cl.out.find(c.inOut), std::string::npos) << what << ": " << cl.out;
        EXPECT_NE(cl.err.find(c.inErr), std::string::npos) << what << ": " << cl.err;
        // A command line that does not end the run writes nothing to either output.
        if (!c.exitNow) {
            EXPECT_TRUE(cl.out.empty() && cl.err.empty()) << what;
        }
    }
    const std::string help = Parse({"--help"}).out;
    for (const char* option : {"--start", "--verbose", "--version", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(help.find("platform"), std::string::npos) << "the window system's options stay out of the help";
}

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// The installed program as a user without a display runs it: no DISPLAY, no WAYLAND_DISPLAY, no
// QT_QPA_PLATFORM; a program that waited for a window would be ended by the time-out.
ProgramRun RunProgram(const std::string& args) {
    // The temporary folder holds the standard error file and serves as an empty HOME.
    test::TempDir dir;
    const std::string errFile = dir.str() + "/err";
    // env -i clears the environment, so no display variable reaches the program, and timeout 20
    // bounds the run; standard error goes to the file while standard output comes through the
    // pipe.
    const std::string cmd = "env -i PATH=/usr/bin:/bin HOME='" + dir.str() + "' timeout 20 '" FLIGHTWIRE_EXE "' " +
                            args + " 2>'" + errFile + "'";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    // If the shell cannot start, the status stays -1 and the outputs stay empty, so every check
    // fails.
    if (!p) return r;
    std::array<char, 4096> buf{};
    // Standard output is read to its end before pclose waits for the program.
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int status = pclose(p);
    // A program ended by a signal counts as -1, never as an exit code.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream err;
    // The error file is read only after pclose, once the program has finished writing it.
    err << std::ifstream(errFile).rdbuf();
    r.err = err.str();
    return r;
}

TEST(CommandLineTest, TheProgramAnswersHelpAndVersionWithoutADisplay) {
    const ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("Usage: flightwire [options]"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    const ProgramRun version = RunProgram("--version");
    EXPECT_EQ(version.status, 0) << version.err;
    // rfind from position 0 checks that the output begins with the text.
    EXPECT_EQ(version.out.rfind("Flightwire ", 0), 0u) << version.out;

    // --bogus after a known option shows that an unknown option still ends the run.
    const ProgramRun bogus = RunProgram("--start --bogus");
    EXPECT_EQ(bogus.status, 2);
    EXPECT_EQ(bogus.out, "");
    EXPECT_NE(bogus.err.find("Unknown option 'bogus'"), std::string::npos) << bogus.err;
}

}  // namespace
}  // namespace fw::app
