/*
 * Turns the process's arguments into a CommandLine record before any window exists. The parser
 * knows the program's four options and also accepts, hidden from help, the window system's own
 * options and flags, so those pass without error. Help and version fill the output text and end at
 * once with status 0. A parse error or any positional argument ends with status 2 and a message
 * naming the program. Otherwise only the start and verbose flags are set.
 */
#include "gui/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace fw::app {
namespace {

// Options that the application object takes from the command line itself; they have a value.
const char* const kWindowSystemOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",  "display", "style", "stylesheet", "geometry",
    "qwindowgeometry", "qwindowtitle",       "qwindowicon",   "session", "name",    "title", "visual",
};
// Window-system options without a value; they are registered only so that the parser does not
// reject them as unknown.
const char* const kWindowSystemFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

}  // namespace

CommandLine ParseCommandLine(const QStringList& args, const std::string& version) {
    // The name shown in messages is the file name of the first argument, without its folder; an
    // empty list falls back to a fixed name.
    const QString program = args.isEmpty() ? QStringLiteral("flightwire") : QFileInfo(args.first()).fileName();
    QCommandLineParser parser;
    // "-platform offscreen" is one option, as the application object reads it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        "Flightwire follows a flight of the simulator FS2002 and reports its position to the Skyvale\n"
        "virtual airline's server. Settings: ~/.config/Flightwire/Flightwire.ini; server addresses:\n"
        "flightwire.conf or the FLW_* environment variables (see the README).");
    const QCommandLineOption help({"h", "help"}, "Shows this help and ends.");
    const QCommandLineOption versionOption("version", "Shows the program's version and ends.");
    const QCommandLineOption start("start", "Starts monitoring as soon as the main window is up, as Start does.");
    const QCommandLineOption verbose("verbose",
                                     "Shows the messages of the libraries (sound, browser, window system) too.");
    parser.addOptions({help, versionOption, start, verbose});
    for (const char* name : kWindowSystemOptionsWithValue) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), "value");
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* name : kWindowSystemFlags) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    CommandLine cl;
    // Marks the record to end with status 2 and returns a copy of it, so each failure is a single
    // return statement.
    auto fail = [&](const QString& why) {
        cl.exitNow = true;
        cl.exitCode = 2;
        cl.err = (program + ": " + why + "\nTry '" + program + " --help' for the options.\n").toStdString();
        return cl;
    };
    // An unknown option, or a missing value for one of the value-taking options, ends here with
    // the parser's own wording.
    if (!parser.parse(args)) return fail(parser.errorText());
    if (parser.isSet(help)) {
        cl.exitNow = true;
        QString text = parser.helpText();
        // Any "<executable_name>" in the parser's help text is replaced by the program name taken
        // from args.
        text.replace("<executable_name>", program);
        cl.out = text.toStdString();
        return cl;
    }
    if (parser.isSet(versionOption)) {
        cl.exitNow = true;
        cl.out = "Flightwire " + version + "\n";
        return cl;
    }
    // Only the first of the leftover arguments is named in the message.
    if (!parser.positionalArguments().isEmpty())
        return fail("unexpected argument '" + parser.positionalArguments().first() + "'.");
    cl.start = parser.isSet(start);
    cl.verbose = parser.isSet(verbose);
    return cl;
}

}  // namespace fw::app
