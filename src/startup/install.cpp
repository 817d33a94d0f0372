/*
 * Finds the simulator's folder in the machine-wide registry and brings the save module and its
 * configuration into it from the program folder, asking the pilot first. LocateFS2002 must run
 * before InstallAutoSave, because every path here is simulatorFolder plus a suffix that begins
 * with a backslash. InstallAutoSave runs the module step and then, unless the program is closing,
 * the configuration step. CheckAutoSavecfg decides whether the configuration needs copying and
 * also stores the whole configuration text in txtAutoSavecfg. A refusal, or a copy missing from
 * the program folder, ends the program; a failed copy is only reported.
 */
#include "startup/install.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include "common/text.h"
#include "settings/machine_registry.h"

namespace fw::startup {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

using text::kCRLF;

constexpr const char* kFS2002Key = "Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002";

// The names differ in letter case; the files service resolves them without regard to it.
constexpr const char* kModuleInstalled = "\\modules\\autosave.dll";
constexpr const char* kModuleTarget = "\\MODULES\\AutoSave.dll";
constexpr const char* kModuleAvailable = "\\autosave.dll";
constexpr const char* kModuleSource = "\\AutoSave.DLL";
constexpr const char* kConfigInstalled = "\\autosave.cfg";
constexpr const char* kConfigFile = "\\AutoSave.cfg";  // read for the check; copy source and target

// Case-sensitive, as the module reads them.
constexpr const char* kRequiredConfig[] = {"AlsoSave=Flightwire", "AlsoInterval=", "SaveOnGround=Yes"};

// Joins lines with CR LF between them and none after the last, so {"a", "", "b"} gives a, CR LF,
// CR LF, b: an empty entry makes a blank line in a message.
std::string Join(std::initializer_list<std::string> lines) {
    std::string out;
    bool first = true;
    for (const auto& l : lines) {
        if (!first) out += kCRLF;
        out += l;
        first = false;
    }
    return out;
}

std::string DownloadHint(const App& app) {
    return "You can find the same one used here on " + app.cfg.downloadSiteHint + " site and do a search for AutoSave.";
}

void Tell(App& app, const std::string& message) {
    app.svc.dialogs.message(message);
}

// Copies a file from the program folder into the simulator's. A failed copy leaves the simulator
// as it was and start-up goes on, but the pilot learns which file could not be written and why.
bool CopyIn(App& app, const std::string& from, const std::string& to) {
    bool copied = false;
    // Step passes over any error the copy throws, so copied stays false and such a failure is
    // reported like a refused copy.
    Step(app, [&] { copied = app.svc.files.copy(from, to); });
    if (!copied) {
        std::string why = app.svc.files.lastError();
        // An empty lastError still gives the message a reason to show.
        if (why.empty()) why = "unknown error";
        Tell(app, Join({"Flightwire could not write the file", app.svc.files.hostPath(to), "because: " + why, "",
                        "Please make sure the FS2002 folder can be written to, then start Flightwire again."}));
    }
    return copied;
}

void InstallModule(App& app) {
    const std::string& fs = app.install.simulatorFolder;
    const std::string& prog = app.cfg.programFolder;
    // An installed module is left alone: the pilot is asked nothing and nothing is copied.
    if (app.svc.files.exists(fs + kModuleInstalled)) return;

    const std::string question = Join({"Flightwire requires the use of AutoSave.DLL to automatically capture",
                                       "the FS2002 data and store it in a file named Flightwire.flt in the ",
                                       "flights\\myflts folder.  If you do not wish this to be installed, then",
                                       "this program can't be used.", "", "Install AutoSave.DLL ?"});
    // Any answer but Yes ends the program.
    if (app.svc.dialogs.message(question, Buttons::YesNo, Icon::Question, "Install the needed AutoSave.DLL?") !=
        Answer::Yes) {
        app.endNow();
        return;
    }
    // The check looks for kModuleAvailable while the copy reads kModuleSource; the two names
    // differ only in letter case.
    if (!app.svc.files.exists(prog + kModuleAvailable)) {
        Tell(app, "Ooops... the default AutoSave.DLL is missing from" + kCRLF + prog +
                      " so the program can not be used until AutoSave.dll is installed." + kCRLF + DownloadHint(app));
        app.endNow();
        return;
    }
    // A failed copy is reported inside CopyIn, and start-up carries on without ending.
    CopyIn(app, prog + kModuleSource, fs + kModuleTarget);
}

void InstallConfig(App& app) {
    const std::string& fs = app.install.simulatorFolder;
    const std::string& prog = app.cfg.programFolder;
    app.install.saveModuleConfigured = false;
    app.install.saveModuleConfigured = CheckAutoSavecfg(app);
    // The copy is skipped only when the installed file exists and passes the check; for example,
    // an installed file lacking SaveOnGround=Yes is replaced by the program folder's copy.
    if (app.svc.files.exists(fs + kConfigInstalled) && app.install.saveModuleConfigured) return;

    // Existence is checked under kConfigInstalled while the copy uses kConfigFile; only letter
    // case differs.
    if (!app.svc.files.exists(prog + kConfigInstalled)) {
        Tell(app, "Ooops... the FLW version of AutoSave.cfg is missing from" + kCRLF + prog +
                      " so the program can not be used until AutoSave.cfg is installed." + kCRLF + DownloadHint(app));
        app.endNow();
        return;
    }
    // The restart advice only makes sense when the new configuration is really in place.
    if (CopyIn(app, prog + kConfigFile, fs + kConfigFile)) {
        Tell(app, Join({"If Microsoft Flight Simulator 2002 is currently running,",
                        "Please restart it so the new FLW version of AutoSave.cfg",
                        "can take effect during the FS2002 startup."}));
    }
}

// The lines of a text file, whichever of CR LF, CR or LF ends them.
std::vector<std::string> Lines(const std::string& bytes) {
    // Example: "a\r\nb\rc\n" gives a, b, c, and "a\n\nb" gives a, an empty line, b.
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // Skips the LF of a CR LF pair so that it does not end a second, empty line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // A last line without an ending is kept. Nothing is added after a final line ending, so text
    // that ends in CR LF yields no extra empty line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::string FindFS2002Path(App& app) {
    // Reads the text value Path under the simulator's key in the local-machine hive; LocateFS2002
    // treats an empty result as no simulator.
    settings::cRegistry reg(app.svc.registry);
    reg.ClassKey = settings::HKEY_LOCAL_MACHINE;
    reg.SectionKey = kFS2002Key;
    reg.ValueKey = "Path";
    reg.ValueType = settings::REG_SZ;
    std::string path = reg.Value();
    // Every path is built by appending "\..." to the folder.
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    // Example: a path ending in two backslashes loses both; a lone separator stays, because the
    // loop always keeps at least one character.
    return path;
}

bool LocateFS2002(App& app) {
    // Stored even when empty, so later steps see that there is no folder.
    app.install.simulatorFolder = FindFS2002Path(app);
    if (!app.install.simulatorFolder.empty()) return true;
    Tell(app, "Can't locate where Microsoft Flightsimulator 2002 is installed on your computer!" + kCRLF +
                  "Sorry, this program can not continue until it can find FS2002.exe on your hard drive.");
    app.closeMainWindow();
    return false;
}

bool CheckAutoSavecfg(App& app) {
    bool ok = false;
    // The whole check runs inside Step, so a read error leaves ok false, just like a missing file.
    Step(app, [&] {
        const std::string& fs = app.install.simulatorFolder;
        if (!app.svc.files.exists(fs + kConfigInstalled)) return;
        // An unreadable file gives false, and txtAutoSavecfg keeps its previous text.
        const std::optional<std::string> bytes = app.svc.files.readAll(fs + kConfigFile);
        if (!bytes) return;
        std::string all;
        // The text is rebuilt with CR LF after every line, whatever endings the file used; yield
        // lets window events run between lines.
        for (const auto& line : Lines(*bytes)) {
            all += line + kCRLF;
            app.yield();
        }
        // Stored before the settings are tested, so the text is available even when the check
        // fails.
        app.wt.txtAutoSavecfg = all;
        // These are plain substring tests: "AlsoInterval=" passes with any value after it, and a
        // setting found inside a longer line still counts.
        for (const char* required : kRequiredConfig)
            if (!text::Contains(all, required)) return;
        ok = true;
    });
    return ok;
}

void InstallAutoSave(App& app) {
    // Each part runs in its own Step, so an error in the module step does not skip the
    // configuration step.
    Step(app, [&] { InstallModule(app); });
    // Stops once the program is closing, so no configuration is copied into place for a program
    // that is ending.
    if (app.closing) return;
    Step(app, [&] { InstallConfig(app); });
}

}  // namespace fw::startup
