// flightwire-sim: the stand-in for the simulator's save module.
//   flightwire-sim install --prefix DIR [--fs-folder "C:\...\FS2002"]
//   flightwire-sim fly --prefix DIR --plan NAME [options]      (see Usage)
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "flight_script.h"
#include "prefix.h"
#include "world.h"

namespace {

using namespace fw::standin::sim;
namespace fs = std::filesystem;

// Set by the SIGINT and SIGTERM handlers. The write loop and its sleep slices both test it, so the
// program stops within about 50 ms and returns 0.
std::atomic<bool> gStop{false};
void OnSignal(int) {
    gStop = true;
}

const char* const kUsage =
    "usage:\n"
    "  flightwire-sim install --prefix DIR [--fs-folder \"C:\\\\Program Files\\\\Microsoft Games\\\\FS2002\"]\n"
    "  flightwire-sim fly --prefix DIR --plan NAME [options]\n"
    "  flightwire-sim plans\n"
    "fly options:\n"
    "  --time-scale X            simulated seconds per real second (default 1)\n"
    "  --min-phase-seconds S     with a time scale, each stage lasts at least S real seconds (default 30)\n"
    "  --interval-ms N           rewrite the flight file every N ms (default 2000)\n"
    "  --seed S                  taxi routes, clock and cut points (default 1)\n"
    "  --control FILE            re-read before each write: pause=1 slew=1 simrate=2 freeze_clock=1\n"
    "                            time_scale=X quit=1 (one per line, # comments)\n"
    "  --half-written-every N    leave every Nth version cut short until the next write\n"
    "  --start-phase P           begin at stage P: 1-10 or boarding, taxi-out, takeoff, initial-climb,\n"
    "                            climb, cruise, descent, approach, taxi-in, at-gate\n"
    "  --aircraft TITLE          aircraft title written to the file (default: the plan's)\n"
    "  --exit-after-arrival S    end S real seconds after reaching the gate (default: keep writing)\n"
    "  --once                    write one flight file and end\n"
    "  --quiet                   no progress lines\n";

struct Args {
    std::string command;
    std::map<std::string, std::string> opts;
    bool once = false, quiet = false;
};

// Every argument that starts with "--", other than --once and --quiet, takes the next argument as
// its value. A repeated key keeps the last value. A trailing key with no value fails the parse.
bool Parse(int argc, char** argv, Args& a) {
    if (argc < 2) return false;
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string k = argv[i];
        if (k == "--once") {
            a.once = true;
        } else if (k == "--quiet") {
            a.quiet = true;
        } else if (k.rfind("--", 0) == 0 && i + 1 < argc) {
            a.opts[k.substr(2)] = argv[++i];
        } else {
            std::cerr << "flightwire-sim: unexpected argument " << k << "\n";
            return false;
        }
    }
    return true;
}

// A key that is absent gives the default. A key given with an empty value returns that empty
// string.
std::string Opt(const Args& a, const std::string& k, const std::string& def = {}) {
    const auto it = a.opts.find(k);
    return it == a.opts.end() ? def : it->second;
}

// --prefix wins over WINEPREFIX. If neither is set, the program throws and exits with status 1.
fs::path PrefixOf(const Args& a) {
    std::string p = Opt(a, "prefix");
    if (p.empty()) {
        const char* env = std::getenv("WINEPREFIX");
        if (env) p = env;
    }
    if (p.empty()) throw std::runtime_error("--prefix DIR is needed (or WINEPREFIX)");
    return p;
}

struct ControlFile {
    Controls controls;
    double timeScale = -1;  // not given
    bool quit = false;
};

// Each call starts from the defaults. A missing or unreadable file therefore gives all controls
// off and simrate 1, and deleting a line switches its control back off. Values other than 1, true,
// yes and on count as off. A simrate of 0 or text that is not a number becomes 1.
ControlFile ReadControl(const std::string& path) {
    ControlFile c;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The comment is cut off before the '=' search, so a line such as "# pause=1" sets
        // nothing.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        auto trim = [](std::string s) {
            const auto b = s.find_first_not_of(" \t\r");
            const auto e = s.find_last_not_of(" \t\r");
            return b == std::string::npos ? std::string{} : s.substr(b, e - b + 1);
        };
        const std::string k = trim(line.substr(0, eq)), v = trim(line.substr(eq + 1));
        const bool on = v == "1" || v == "true" || v == "yes" || v == "on";
        if (k == "pause") c.controls.pause = on;
        if (k == "slew") c.controls.slew = on;
        if (k == "freeze_clock") c.controls.freezeClock = on;
        if (k == "simrate") c.controls.simRate = std::max(1, std::atoi(v.c_str()));
        if (k == "time_scale") c.timeScale = std::atof(v.c_str());
        if (k == "quit") c.quit = on;
    }
    return c;
}

int Install(const Args& a) {
    const auto r = fw::standin::sim::Install(PrefixOf(a), Opt(a, "fs-folder", kDefaultFsFolder));
    std::cout << "simulator folder: " << r.fsFolder.string() << "\n";
    for (const auto& p : r.plans) std::cout << "flight plan: " << p << "\n";
    return 0;
}

int Plans() {
    for (const auto& r : BuiltInRoutes()) {
        std::cout << r.name << "  " << r.type << " " << r.cruiseAltFt << " ft  " << r.aircraftTitle << "\n";
    }
    return 0;
}

int Fly(const Args& a) {
    const fs::path prefix = PrefixOf(a);
    const fs::path fsFolder = FsFolderOf(prefix);
    if (!fs::is_directory(fsFolder)) throw std::runtime_error("no simulator folder at " + fsFolder.string());
    std::string name = Opt(a, "plan");
    if (name.empty()) throw std::runtime_error("--plan NAME is needed");
    // A ".pln" ending in any letter case is dropped, because ".PLN" is added below. For example,
    // "KSEA.Pln" becomes "KSEA". A name of four characters or fewer is left as it is.
    if (name.size() > 4) {
        std::string ext = name.substr(name.size() - 4);
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".pln") name.resize(name.size() - 4);
    }
    const fs::path planFile = Resolve(fsFolder, "flights\\myflts\\" + name + ".PLN");
    std::ifstream in(planFile, std::ios::binary);
    if (!in) throw std::runtime_error("no flight plan " + planFile.string());
    std::ostringstream text;
    text << in.rdbuf();
    auto plan = ParsePlan(text.str(), planFile.stem().string());
    if (!plan) throw std::runtime_error("not a flight plan: " + planFile.string());

    // Text that is not a number gives seed 0 through strtoul.
    const auto seed = static_cast<std::uint32_t>(std::strtoul(Opt(a, "seed", "1").c_str(), nullptr, 10));
    ScriptOptions so;
    so.aircraftTitle = Opt(a, "aircraft");
    FlightScript script(*plan, seed, so);
    // The jump is made before the first write, so the first flight file already shows the chosen
    // stage.
    if (const std::string sp = Opt(a, "start-phase"); !sp.empty()) {
        const auto st = StageFromText(sp);
        if (!st) throw std::runtime_error("unknown phase " + sp);
        script.jumpTo(*st);
    }

    // A scale of zero, a negative scale or one that cannot be parsed falls back to real time. The
    // interval is kept at 50 ms or more, and the exit delay of -1 means keep writing.
    double timeScale = std::atof(Opt(a, "time-scale", "1").c_str());
    if (timeScale <= 0) timeScale = 1;
    const double minPhase = std::atof(Opt(a, "min-phase-seconds", "30").c_str());
    const int intervalMs = std::max(50, std::atoi(Opt(a, "interval-ms", "2000").c_str()));
    const double exitAfter = std::atof(Opt(a, "exit-after-arrival", "-1").c_str());
    const std::string control = Opt(a, "control");
    FlightFileWriter writer(Resolve(fsFolder, "flights\\myflts\\Flightwire.FLT"),
                            std::atoi(Opt(a, "half-written-every", "0").c_str()), seed);

    if (!a.quiet) {
        std::cout << "flying " << plan->name << " (" << plan->type << ", " << script.routeDistanceNm() << " nm) with "
                  << script.aircraftTitle() << "\nwriting " << writer.file().string() << std::endl;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto last = std::chrono::steady_clock::now();
    double atGateFor = 0;
    int lastStage = 0;
    // Each pass reads the controls, writes the file, reports and waits, and only then advances the
    // script. The first file therefore shows the starting moment, and a pause set in the control
    // file appears in the very next write.
    while (!gStop) {
        ControlFile cf;
        if (!control.empty()) cf = ReadControl(control);
        if (cf.quit) break;
        // Only a positive time_scale replaces the current one. Removing the line keeps the last
        // scale, while the other controls are replaced in full below.
        if (cf.timeScale > 0) timeScale = cf.timeScale;
        script.setControls(cf.controls);
        const bool cut = writer.write(script.flightFile());
        const FlightState st = script.state();
        // A line is printed only when the stage changes or when this version was left cut short,
        // not on every write.
        if (!a.quiet && (static_cast<int>(st.stage) != lastStage || cut)) {
            std::printf("%02d:%02d:%02d  %-13s %-38s alt %6.0f agl %6.0f gs %4.0f%s\n", st.clockHours, st.clockMinutes,
                        st.clockSeconds, StageName(st.stage), st.acState.c_str(), st.altFt, st.aglFt, st.groundSpeedKt,
                        cut ? "  (left half-written)" : "");
            std::fflush(stdout);
            lastStage = static_cast<int>(st.stage);
        }
        if (a.once) break;
        // Sleeps in slices of at most 50 ms so that a signal ends the wait quickly. For example,
        // 2000 ms gives forty slices, and 120 ms gives slices of 50, 50 and 20.
        for (int waited = 0; waited < intervalMs && !gStop; waited += 50) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50, intervalMs - waited)));
        }
        // Advances by the measured elapsed time rather than by intervalMs, so the time spent
        // writing and any oversleeping are counted too.
        const auto now = std::chrono::steady_clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // Compressed time, but each stage stays long enough for the client's 12-second ticks to see it.
        script.advanceCompressed(real, timeScale, minPhase);
        // Time is counted only after arrival. An exit delay of 0 ends the loop at the first check
        // after the gate is reached.
        if (script.arrived()) {
            atGateFor += real;
            if (exitAfter >= 0 && atGateFor >= exitAfter) break;
        }
    }
    return 0;
}

}  // namespace

// Help exits with 0. A missing command, a bad argument or an unknown command prints the usage and
// exits with 2, and any thrown error is reported and exits with 1.
int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, a) || a.command == "--help" || a.command == "help") {
        std::cerr << kUsage;
        return a.command == "--help" || a.command == "help" ? 0 : 2;
    }
    try {
        if (a.command == "install") return Install(a);
        if (a.command == "fly") return Fly(a);
        if (a.command == "plans") return Plans();
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "flightwire-sim: " << e.what() << "\n";
        return 1;
    }
}
