// The compute of one monitoring tick against a floor measured in the same run.
//
// The tick as monitoring runs it: the flight file (about 40 KB, as large as a real one with all its
// sections), rewritten since the last tick as the simulator saves it, and its flight plan read from a
// simulator folder on disk through the host's files; every extraction of the snapshot, the aircraft
// identified (its aircraft.cfg looked at again), the magnetic heading. At the server's usual send
// interval (5 minutes) one tick in 25 also reports: the address, the weather page, the report waiting
// on disk (written, then removed) and a send that the web client accepts at once. No network, no
// waits: time is virtual.
// The switches (sounds, in-flight sounds, map, keep on top) stand as the default settings leave them.
// The floor: the three file reads the tick's logic asks for (the flight file twice, its plan once) into
// strings and one pass over their bytes in 16-byte vectors. (The tick reads the flight file a second
// time only when its stamp changed since the first read.) Each measured call, floor or tick, follows
// a save of the flight file and a pause (PauseAfterSave).
//
//     tick_bench [--benchmark_filter=...]      Google Benchmark's table of the tick's parts
//     tick_bench --pairs N                     N interleaved pairs (floor, tick) and their medians;
//                                              ends with "tick/floor ratio: X.XX (target <= 3)"
//     tick_bench --hdg                         MagneticHeading per call over positions in every grid cell
//     tick_bench --cycles N                    N report cycles and as many floor calls, untimed, for an
//                                              instruction counter (scripts/bench runs it under callgrind)
//     tick_bench --recording N                 N interleaved pairs (recording off, on) of ticks on a changed
//                                              flight file; ends with "recording/read ratio: X.XX (target <= 1)"
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/account.h"
#include "cabin/signs.h"
#include "common/text.h"
#include "flight_script.h"
#include "flight_versions.h"
#include "info/info.h"
#include "monitor/flightplan.h"
#include "monitor/report.h"
#include "monitor/snapshot.h"
#include "monitor/start_stop.h"
#include "monitor/tick.h"
#include "plan.h"
#include "platform/host/host_files.h"
#include "prefix.h"
#include "record/pack.h"
#include "record/recorder.h"
#include "settings/settings.h"
#include "settings/settings_window.h"
#include "simdata/heading.h"
#include "simdata/loading.h"
#include "test_platform.h"
#include "window_logic/chrome.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
namespace sim = standin::sim;

constexpr const char* kRoute = "KSEA to KPDX";
constexpr std::size_t kTargetFileBytes = 40 * 1024;
// The send interval the airline's server announces unless told otherwise, and what it makes of the
// ticks: one in so many sends a report.
constexpr int kSendIntervalMinutes = 5;
constexpr int kTicksPerReport = kSendIntervalMinutes * 60 / 12;

// The airline's server accepting every report at once.
class AcceptingHttp : public platform::HttpClient {
public:
    void cancel() override {}
    void setTimeoutSeconds(int s) override { timeout_ = s; }
    int timeoutSeconds() const override { return timeout_; }
    std::string fetch(const std::string& url) override {
        // The time-and-distance page answers once per flight in practice: the estimate is then kept.
        if (url.find("Time-Distance.asp") != std::string::npos) return "<p><b>Trip Time:</b> 1:25 (includes taxi)</p>";
        return "<p>[No Errors- data entered successfully]</p>";
    }
    std::string responseHeaders() const override { return "HTTP/1.1 200 OK\r\n"; }
    bool stillExecuting() const override { return false; }

private:
    int timeout_ = 0;
};

// ---------------------------------------------------------------------------------------------
// A flight file of a real simulator's size: the stand-in writes only the sections the client reads,
// a real one also holds windows, views, weather layers, engines, radios and systems.

std::string Section(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string s = "\r\n" + name + "\r\n";
    for (const auto& [k, v] : keys) s += k + "=" + v + "\r\n";
    return s;
}

std::string Num(std::mt19937& rng, int decimals, double lo, double hi) {
    std::uniform_real_distribution<double> d(lo, hi);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, d(rng));
    return buf;
}

std::string Guid(std::mt19937& rng) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string g = "{";
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) g += '-';
        g += kHex[rng() % 16];
    }
    return g + "}";
}

// One plausible section of the kinds a real flight file repeats; `n` numbers it.
std::string FillerSection(int kind, int n, std::mt19937& rng) {
    const std::string i = std::to_string(n);
    const auto flag = [&rng] { return rng() % 2 ? std::string("True") : std::string("False"); };
    switch (kind % 8) {
        case 0:
            return Section("[Window." + i + "]", {{"Order", i},
                                                  {"Active", flag()},
                                                  {"Undocked", flag()},
                                                  {"Maximized", "0"},
                                                  {"ScreenUL", "0,0"},
                                                  {"ScreenLR", "8191,8191"},
                                                  {"UndocCoords", "0,0,0,0"},
                                                  {"CurrentCamera", Guid(rng)},
                                                  {"Zoom", Num(rng, 2, 0.3, 2.0)},
                                                  {"ShowLabels", flag()},
                                                  {"ShowTitle", flag()}});
        case 1:
            return Section("[Camera." + i + ".0]",
                           {{"Guid", Guid(rng)},
                            {"Zoom", Num(rng, 2, 0.5, 1.5)},
                            {"Translation", "0, 0, 0"},
                            {"Rotation", Num(rng, 3, -10, 10) + ", " + Num(rng, 3, 0, 360) + ", 0"},
                            {"ZoomMultiplier", "1.00"},
                            {"ShowPanel", flag()},
                            {"PanelNumber", i},
                            {"HotKeySelect", "1"}});
        case 2:
            return Section("[Clouds." + i + ".0]", {{"CloudType", std::to_string(rng() % 10)},
                                                    {"CloudBase", Num(rng, 2, 300, 9000)},
                                                    {"CloudTop", Num(rng, 2, 9000, 20000)},
                                                    {"CloudDeviation", Num(rng, 2, 0, 300)},
                                                    {"CloudCoverage", std::to_string(rng() % 9)},
                                                    {"CloudTurbulence", std::to_string(rng() % 5)},
                                                    {"CloudIcing", "0"},
                                                    {"CloudPrecipType", "0"},
                                                    {"CloudPrecipRate", "0"},
                                                    {"CloudDensity", "2"}});
        case 3:
            return Section("[Wind." + i + ".0]", {{"WindBase", Num(rng, 2, 0, 30000)},
                                                  {"WindTop", Num(rng, 2, 0, 40000)},
                                                  {"WindDirection", Num(rng, 2, 0, 360)},
                                                  {"WindSpeed", Num(rng, 2, 0, 60)},
                                                  {"WindGusts", "0"},
                                                  {"WindTurbulence", std::to_string(rng() % 4)},
                                                  {"WindShear", "0"},
                                                  {"WindVariance", Num(rng, 2, 0, 20)},
                                                  {"TemperatureAlt", Num(rng, 2, 0, 30000)},
                                                  {"Temperature", Num(rng, 2, -50, 30)},
                                                  {"DewPoint", Num(rng, 2, -60, 20)}});
        case 4:
            return Section("[Engine Parameters.1." + i + "]", {{"ThrottleLeverPct", Num(rng, 6, 0, 1)},
                                                               {"PropellerLeverPct", Num(rng, 6, 0, 1)},
                                                               {"MixtureLeverPct", Num(rng, 6, 0, 1)},
                                                               {"Magnetos", "4"},
                                                               {"EngineN1", Num(rng, 6, 20, 100)},
                                                               {"EngineN2", Num(rng, 6, 20, 100)},
                                                               {"FuelFlow", Num(rng, 6, 0, 5000)},
                                                               {"OilTemperature", Num(rng, 6, 50, 120)},
                                                               {"OilPressure", Num(rng, 6, 30, 90)},
                                                               {"ExhaustGasTemp", Num(rng, 6, 300, 700)},
                                                               {"Combustion", flag()},
                                                               {"GeneratorSwitch", flag()}});
        case 5:
            return Section("[Avionics." + i + "]", {{"Com1Active", Num(rng, 3, 118, 136)},
                                                    {"Com1Standby", Num(rng, 3, 118, 136)},
                                                    {"Nav1Active", Num(rng, 3, 108, 117)},
                                                    {"Nav1Standby", Num(rng, 3, 108, 117)},
                                                    {"Nav1Obs", Num(rng, 0, 0, 360)},
                                                    {"AdfActive", Num(rng, 1, 200, 1700)},
                                                    {"Transponder", std::to_string(1000 + rng() % 6777)},
                                                    {"DmeSelected", "1"},
                                                    {"AvionicsSwitch", flag()},
                                                    {"MarkerSound", flag()}});
        case 6:
            return Section("[Failures." + i + "]", {{"Engine", "0"},
                                                    {"Hydraulics", "0"},
                                                    {"Electrical", "0"},
                                                    {"Vacuum", "0"},
                                                    {"PitotStatic", "0"},
                                                    {"Instruments", "0"},
                                                    {"Radios", "0"},
                                                    {"Brakes", "0"},
                                                    {"FuelPump", "0"},
                                                    {"LandingGear", "0"},
                                                    {"Flaps", "0"}});
        default:
            return Section("[Fuel." + i + "]", {{"Center", Num(rng, 6, 0, 100)},
                                                {"LeftMain", Num(rng, 6, 0, 100)},
                                                {"RightMain", Num(rng, 6, 0, 100)},
                                                {"LeftAux", "0.000000"},
                                                {"RightAux", "0.000000"},
                                                {"LeftTip", "0.000000"},
                                                {"RightTip", "0.000000"},
                                                {"External1", "0.000000"},
                                                {"FuelSelector", "1"},
                                                {"CrossFeed", flag()}});
    }
}

// The stand-in's file with filler sections between its own, where no value the client reads ends
// at the next section: before [Options], [DateTimeSeason], [Gauges], [AutoPilot.0], [ATC_AgentManager]
// and after the last section.
std::string PaddedFlightFile(const std::string& flt, std::size_t targetBytes) {
    const std::vector<std::string> before = {"[Options]", "[DateTimeSeason]", "[Gauges]", "[AutoPilot.0]",
                                             "[ATC_AgentManager]"};
    const std::size_t slots = before.size() + 1;
    const std::size_t perSlot = targetBytes > flt.size() ? (targetBytes - flt.size()) / slots : 0;
    std::mt19937 rng(2002);
    int kind = 0, n = 0;
    auto filler = [&] {
        std::string f;
        while (f.size() < perSlot) f += FillerSection(kind++, n++ / 8, rng);
        return f;
    };
    std::string out = flt;
    for (const auto& name : before) {
        const auto at = out.find("\r\n" + name);
        if (at == std::string::npos) throw std::runtime_error("no section " + name + " in the stand-in's file");
        out.insert(at, filler());
    }
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
    out += filler();
    return out;
}

// Where a second version of the file differs, as a save of the simulator differs from the one
// before: a digit of a value past the middle of the file.
std::size_t ChangedDigitAt(const std::string& file) {
    for (std::size_t at = file.find('=', file.size() / 2); at != std::string::npos; at = file.find('=', at + 1)) {
        const std::size_t end = file.find('\r', at);
        for (std::size_t i = at + 1; i < end && i < file.size(); ++i)
            if (file[i] >= '0' && file[i] <= '9') return i;
    }
    throw std::runtime_error("no value with a digit past the middle of the flight file");
}

// The floor: the files a tick reads, read as plainly as the host allows, and one pass
// over every byte in 16-byte vectors (CR LF pairs counted), which the compiler keeps in vector
// registers at any optimisation level.
// Into a buffer kept from call to call (never filled first), with open, read and close.
std::string_view ReadWhole(const fs::path& file) {
    static std::vector<char> buffer(64 * 1024);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t size = 0;
    if (fd >= 0) {
        for (;;) {
            if (size == buffer.size()) buffer.resize(buffer.size() * 2);
            const ssize_t n = ::read(fd, buffer.data() + size, buffer.size() - size);
            if (n <= 0) break;
            size += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    return {buffer.data(), size};
}

std::size_t CountCrLf(std::string_view bytes) {
    using Bytes16 = unsigned char __attribute__((vector_size(16)));
    const std::size_t n = bytes.size();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const Bytes16 cr = Bytes16{} + static_cast<unsigned char>('\r');
    const Bytes16 lf = Bytes16{} + static_cast<unsigned char>('\n');
    std::size_t count = 0, i = 0;
    Bytes16 lanes = {};  // per-lane counts, added up before they can overflow
    int rounds = 0;
    auto addUp = [&] {
        for (int k = 0; k < 16; ++k) count += lanes[k];
        lanes = Bytes16{};
        rounds = 0;
    };
    for (; i + 17 <= n; i += 16) {
        Bytes16 a, b;
        std::memcpy(&a, p + i, 16);
        std::memcpy(&b, p + i + 1, 16);
        lanes += reinterpret_cast<Bytes16>((a == cr) & (b == lf)) & 1;
        if (++rounds == 255) addUp();
    }
    addUp();
    for (; i + 1 < n; ++i) count += p[i] == '\r' && p[i + 1] == '\n';
    return count;
}

struct FloorFiles {
    fs::path flight, plan;
};

std::size_t ReadAndScanOnce(const FloorFiles& f) {
    std::size_t lines = 0;
    for (const fs::path* file : {&f.flight, &f.flight, &f.plan}) lines += CountCrLf(ReadWhole(*file));
    return lines;
}

// Between the simulator's save and the tick the program's thread sleeps, as it sleeps through the
// twelve seconds between real ticks: the disk interrupts of the save fall into the pause rather than
// on whatever call runs next, and the call finds the processor's caches as a call after a sleep finds
// them. Every measured call, floor and tick, recording on and off, comes after the same pause.
void PauseAfterSave() {
    ::usleep(500);
}

// ---------------------------------------------------------------------------------------------
// A simulator folder laid down by the save module stand-in, a flight in cruise, and an App on the
// host's files and virtual time whose every tick builds and sends a report.

struct World {
    // recorded: the program's flight recorder watches the tick, as it does while monitoring runs.
    explicit World(bool recorded = false) {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("fw-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir / "FLW");
        fsFolder = sim::Install(dir / "prefix").fsFolder;
        fltFile = sim::Resolve(fsFolder, "flights\\myflts\\Flightwire.FLT");

        const auto plan = sim::PlanFromRoute(*sim::FindRoute(kRoute));
        sim::FlightScript script(*plan, 5);
        script.jumpTo(sim::Stage::Cruise);
        script.advance(script.stageDuration(sim::Stage::Cruise) / 2);
        standinFile = script.flightFile();
        paddedFile = PaddedFlightFile(standinFile, kTargetFileBytes);

        Config cfg = test::TestConfig();
        cfg.programFolder = (dir / "FLW").string();
        // The settings folder exists, as the program's does: the report waiting to be accepted goes there.
        fs::create_directories(dir / "data");
        cfg.dataFolder = (dir / "data").string();
        if (recorded) {
            recording = std::make_unique<record::RecordingServices>(svc, cfg);
            recordedSvc = std::make_unique<platform::Services>(recording->services());
        }
        app = std::make_unique<App>(recorded ? *recordedSvc : svc, cfg);
        // The handlers and the stored choices as start-up leaves them (an empty store: the defaults).
        monitor::WireTimers(*app);
        settings::WireSettings(*app);
        account::WireAccount(*app);
        monitor::WireStartStop(*app);
        cabin::WireCabin(*app);
        info::WireInfo(*app);
        window_logic::WireWindows(*app);
        settings::LoadWindowSettings(*app);
        for (const char* box : {"chkSounds", "chkInfltSounds", "chkMap", "chkKeepOnTop"})
            if (!app->checked(box)) throw std::runtime_error(std::string(box) + " is not checked by default");
        app->install.simulatorFolder = fsFolder.string();
        // The pilot confirms the aircraft's airline at the first tick and takes the cruise speed
        // proposed; from then on every tick reads that aircraft's aircraft.cfg again, as in a flight.
        p.dialogs.answers = {platform::Answer::Yes};
        simdata::LoadMagneticVariationGrid(*app);
        p.tickTimer.setInterval(12000);
        p.intervalTimer.setInterval(60000);
        app->layout.mainWindowLoaded = true;
        app->preferences.specialAtc = "NONE";
        app->ctl("optFltType", 0).value = 0;
        app->ctl("optFltType", 2).value = 1;
        app->ctl("txtUSERNAME").text = "demo";
        app->ctl("txtPSWRD").text = "demo";
        app->pilot.pilotNumber = 1234;
        app->schedule.sendIntervalMin = kSendIntervalMinutes;
        app->flightTime.maxGroundSeconds = 2400;
        app->schedule.reportCount = 1;  // past the priming first address: valid time counts

        // The filler must not change what the client reads: the same report from both files (after a
        // first tick that starts the count of valid time).
        Write(standinFile);
        Tick();
        const std::string plain = TickAddress();
        Write(paddedFile);
        const std::string padded = TickAddress();
        if (plain != padded || !text::Contains(plain, "&AF=KSEA&AG=KPDX"))
            throw std::runtime_error("the padded flight file reads differently:\n" + plain + "\n" + padded);
        if (app->identity.airline == "N/A" || app->identity.lastAircraftTitle.empty())
            throw std::runtime_error("the aircraft was not identified: " + app->snapshot.aircraftTitle);
        versions[0] = versions[1] = paddedFile;
        versions[1][ChangedDigitAt(paddedFile)] ^= 1;  // '0' <-> '1', '2' <-> '3'...
        sent = 0;
        if (recorded) {
            recorder = std::make_unique<record::Recorder>(*app, (dir / "FLW" / record::kLogbookFolder).string());
            recording->attach(recorder.get());
            recorder->user("cmdStart", -1, [&] { p.tickTimer.setEnabled(true); });
            if (!recorder->recording()) throw std::runtime_error("the recorder did not start");
        }
    }
    ~World() {
        if (recording) recording->attach(nullptr);
        recorder.reset();
        app.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Write(const std::string& bytes) const { std::ofstream(fltFile, std::ios::binary | std::ios::trunc) << bytes; }
    // The simulator saved the flight since the last tick: the file holds other bytes.
    void Rewrite() { Write(versions[++version % 2]); }
    // A save whose last bytes count the versions (so that no two saves hold the same bytes), and the
    // pause a tick follows it with.
    void SaveNextVersion(std::string& bytes, long& count) const {
        bench::StampVersion(bytes, ++count);
        Write(bytes);
        PauseAfterSave();
    }

    // Before each tick: twelve seconds have passed, a report is due, the aircraft has moved (so the
    // heading is looked up and the address is new) and the simulator's clock is taken as running.
    void PrepareDueReport() {
        p.time.ms += 12000;
        app->schedule.ticksSinceReport = 100;
        app->schedule.lastLatitudeText.clear();
        app->schedule.lastLongitudeText.clear();
        app->schedule.lastAddress.clear();
        app->snapshot.lastLatitudeDeg = app->snapshot.lastLongitudeDeg = 0;
        app->snapshot.lastTrueHeadingDeg = -1;
        app->snapshot.ticksClockStill = 0;
        app->snapshot.lastSimClock.clear();
    }

    void Tick() {
        PrepareDueReport();
        monitor::RunMonitoringTick(*app);
    }

    // A tick as monitoring runs it at the server's usual send interval (kSendIntervalMinutes): twelve
    // seconds later, the aircraft moved, and a report is due only every kTicksPerReport-th tick.
    void TypicalTick(bool report) {
        if (report) {
            PrepareDueReport();
        } else {
            p.time.ms += 12000;
            app->schedule.ticksSinceReport = 0;
            app->snapshot.lastLatitudeDeg = app->snapshot.lastLongitudeDeg = 0;
            app->snapshot.lastTrueHeadingDeg = -1;
            app->snapshot.ticksClockStill = 0;
            app->snapshot.lastSimClock.clear();
        }
        monitor::RunMonitoringTick(*app);
    }

    std::string TickAddress() {
        Tick();
        return app->schedule.reportAddress;
    }

    fs::path dir, fsFolder, fltFile;
    std::string standinFile, paddedFile;
    test::TestPlatform p;
    AcceptingHttp http;
    platform::HostFiles files;
    platform::Services svc{http,        p.downloads,     p.interfaceSounds, p.ambientSounds, p.browser, p.settings,
                           p.registry,  files,           p.dialogs,         p.time,          p.time,    p.random,
                           p.tickTimer, p.intervalTimer, p.instance,        p.process,       p.shell,   p.windows};
    std::unique_ptr<record::RecordingServices> recording;
    std::unique_ptr<platform::Services> recordedSvc;
    std::unique_ptr<App> app;
    std::unique_ptr<record::Recorder> recorder;
    int sent = 0;
    std::string versions[2];
    int version = 0;

    // The files a tick reads: the flight file (twice) and the plan the tick picked up.
    FloorFiles floorFiles() const {
        return {fltFile, *platform::HostFiles::Resolve(app->install.simulatorFolder + "\\" + app->plan.file)};
    }
};

World& TheWorld() {
    static World w;
    return w;
}

World& TheRecordedWorld() {
    static World w(true);
    return w;
}

// Processor seconds (user and system) of this process so far: on a shared machine the time spent
// waiting for a processor is no cost of the code measured.
double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processor seconds per call of f, over at least `seconds` of calls.
template <class F>
double SecondsPerCall(F&& f, double seconds) {
    const double start = ProcessorSeconds();
    long calls = 0;
    double elapsed = 0;
    do {
        for (int i = 0; i < 16; ++i) f();
        calls += 16;
        elapsed = ProcessorSeconds() - start;
    } while (elapsed < seconds);
    return elapsed / static_cast<double>(calls);
}

void BM_Floor(benchmark::State& state) {
    World& w = TheWorld();
    const FloorFiles files = w.floorFiles();
    for (auto _ : state) benchmark::DoNotOptimize(ReadAndScanOnce(files));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(w.paddedFile.size()));
}

void BM_Tick(benchmark::State& state) {
    World& w = TheWorld();
    // The floor again, in this benchmark's own conditions, for the ratio counter.
    const FloorFiles files = w.floorFiles();
    const double floor = SecondsPerCall([&] { benchmark::DoNotOptimize(ReadAndScanOnce(files)); }, 0.02);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) w.Tick();
    const double tick = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(std::max<std::int64_t>(1, static_cast<std::int64_t>(state.iterations())));
    if (!text::Contains(w.app->ctl("lblLastSent").text, "Data sent: ")) state.SkipWithError("the report was not sent");
    state.counters["floor_us"] = floor * 1e6;
    state.counters["ratio"] = tick / floor;
    state.counters["file_bytes"] = static_cast<double>(w.paddedFile.size());
}

// Parts of the tick, to see where its time goes.
void BM_TickFileLoading(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        benchmark::DoNotOptimize(monitor::PickUpFlightPlan(*w.app));
        simdata::LoadFlightFile(*w.app);
    }
}

// The flight file read once through the host's files, by the path the client builds.
void BM_HostFilesReadFlightFile(benchmark::State& state) {
    World& w = TheWorld();
    const std::string path = w.app->install.simulatorFolder + simdata::kFlightFile;
    for (auto _ : state) benchmark::DoNotOptimize(w.files.readAll(path));
}

void BM_TickSnapshot(benchmark::State& state) {
    World& w = TheWorld();
    simdata::LoadFlightFile(*w.app);
    for (auto _ : state) {
        w.PrepareDueReport();
        monitor::ResetSnapshot(*w.app);
        monitor::TickData tick;
        monitor::ReadSnapshot(*w.app, tick);
        benchmark::DoNotOptimize(tick.agl);
    }
}

void BM_BuildReport(benchmark::State& state) {
    World& w = TheWorld();
    w.Tick();
    monitor::TickData tick;
    for (auto _ : state) benchmark::DoNotOptimize(monitor::BuildReport(*w.app, tick).wireAddress());
}

void BM_GetHdg(benchmark::State& state) {
    World& w = TheWorld();
    w.Tick();
    const std::string lat = w.app->snapshot.latitudeText, lon = w.app->snapshot.longitudeText;
    double hdg = 0;
    for (auto _ : state) {
        hdg = hdg >= 359 ? 0 : hdg + 1;
        benchmark::DoNotOptimize(simdata::MagneticHeading(*w.app, lat, lon, hdg));
    }
}

// A tick whose flight file changed since the last (the simulator saves between ticks), with the
// recorder off and on: the difference is what recording costs a tick. The file is rewritten outside
// the timing, and the recorder's writer catches up before the next tick, as in the twelve seconds
// between real ticks: outside the timing of the tick's thread, inside that of the whole process.
void TickOnChangedFile(benchmark::State& state, World& w, bool wholeProcess) {
    for (auto _ : state) {
        state.PauseTiming();
        w.Rewrite();
        if (w.recorder && !wholeProcess) w.recorder->flushToDisk();
        state.ResumeTiming();
        w.Tick();
        if (w.recorder && wholeProcess) w.recorder->flushToDisk();
    }
    state.counters["file_bytes"] = static_cast<double>(w.paddedFile.size());
}
void BM_TickChangedFile(benchmark::State& state) {
    TickOnChangedFile(state, TheWorld(), false);
}
void BM_TickChangedFileRecorded(benchmark::State& state) {
    TickOnChangedFile(state, TheRecordedWorld(), false);
}
void BM_TickChangedFileProcess(benchmark::State& state) {
    TickOnChangedFile(state, TheWorld(), true);
}
void BM_TickChangedFileRecordedProcess(benchmark::State& state) {
    TickOnChangedFile(state, TheRecordedWorld(), true);
}

// The recorder's calls of a tick on a changed flight file with the files in memory: no system call
// on either side, so the difference between detached (0) and attached (1) is the recorder's own work
// on the tick's thread. The writer catches up between iterations, outside the timing.
void BM_RecorderCallsInMemory(benchmark::State& state) {
    const bool attached = state.range(0) != 0;
    test::TestPlatform p;
    AcceptingHttp http;
    platform::Services inner{http,        p.downloads,     p.interfaceSounds, p.ambientSounds, p.browser, p.settings,
                             p.registry,  p.files,         p.dialogs,         p.time,          p.time,    p.random,
                             p.tickTimer, p.intervalTimer, p.instance,        p.process,       p.shell,   p.windows};
    Config cfg = test::TestConfig();
    record::RecordingServices recording(inner, cfg);
    platform::Services svc = recording.services();
    App app(svc, cfg);
    app.install.simulatorFolder = "C:\\FS2002";
    app.plan.file = "flights\\myflts\\KSEA to KPDX.PLN";
    const fs::path logbook = fs::temp_directory_path() / ("fw-bench-logbook-" + std::to_string(::getpid()));
    auto recorder = std::make_unique<record::Recorder>(app, logbook.string());
    recording.attach(recorder.get());
    recorder->user("cmdStart", -1, [&] { p.tickTimer.setEnabled(true); });
    const auto observers = app.observe;
    if (!attached) {
        recording.attach(nullptr);
        app.observe = {};
    }
    const std::string flightPath = app.install.simulatorFolder + simdata::kFlightFile;
    const std::string planPath = app.install.simulatorFolder + "\\" + app.plan.file;
    p.files.put(planPath, sim::PlanText(*sim::PlanFromRoute(*sim::FindRoute(kRoute))));
    std::string bytes = TheWorld().paddedFile;
    std::optional<SharedBytes> flight;  // held as the working text holds it
    long version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::StampVersion(bytes, ++version);
        p.files.put(flightPath, bytes);
        p.files.reads.clear();
        state.ResumeTiming();
        if (app.observe.tickStarted) app.observe.tickStarted();
        flight = svc.files.readShared(flightPath);
        benchmark::DoNotOptimize(svc.files.readAll(planPath));
        flight = svc.files.readSharedAgain(flightPath);
        benchmark::DoNotOptimize(svc.reports.fetch(cfg.serverBase + "/applet/dr.asp?AA=1234&PSWRD=demo"));
        if (app.observe.tickEnded) app.observe.tickEnded();
        state.PauseTiming();
        recorder->flushToDisk();
        state.ResumeTiming();
    }
    recording.attach(recorder.get());
    app.observe = observers;
    recorder.reset();
    recording.attach(nullptr);
    std::error_code ec;
    fs::remove_all(logbook, ec);
}

BENCHMARK(BM_Floor);
BENCHMARK(BM_TickChangedFile);
BENCHMARK(BM_TickChangedFileRecorded);
// The same with the processor time of the whole process: the recorder's writer thread counts too.
BENCHMARK(BM_TickChangedFileProcess)->MeasureProcessCPUTime();
BENCHMARK(BM_TickChangedFileRecordedProcess)->MeasureProcessCPUTime();
BENCHMARK(BM_RecorderCallsInMemory)->Arg(0)->Arg(1);
BENCHMARK(BM_Tick);
BENCHMARK(BM_TickFileLoading);
BENCHMARK(BM_HostFilesReadFlightFile);
BENCHMARK(BM_TickSnapshot);
BENCHMARK(BM_BuildReport);
BENCHMARK(BM_GetHdg);

// The console's lines, and the seconds per iteration of the floor and the tick for the last line: the
// median when the runs are repeated, else the run itself.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && r.run_type != Run::RT_Iteration) continue;
            const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            Keep(r.run_name.function_name, seconds, median);
        }
    }
    double floor = 0, tick = 0;

private:
    void Keep(const std::string& name, double seconds, bool median) {
        double* slot = name == "BM_Floor" ? &floor : (name == "BM_Tick" ? &tick : nullptr);
        bool* fromMedian = name == "BM_Floor" ? &floorMedian_ : &tickMedian_;
        if (slot == nullptr || (*fromMedian && !median)) return;
        *slot = seconds;
        *fromMedian = median;
    }
    bool floorMedian_ = false, tickMedian_ = false;
};

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (const double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Processor seconds of one call of f; what runs before it (the simulator rewriting its file) is
// not counted.
template <class F>
double TimedCall(F&& f) {
    const double start = ProcessorSeconds();
    f();
    return ProcessorSeconds() - start;
}

// One batch of the floor: calls on freshly rewritten files until `seconds` of them; seconds per call.
double FloorBatch(World& w, const FloorFiles& files, double seconds) {
    double spent = 0;
    long calls = 0;
    while (spent < seconds) {
        w.Rewrite();
        PauseAfterSave();
        spent += TimedCall([&] { benchmark::DoNotOptimize(ReadAndScanOnce(files)); });
        ++calls;
    }
    return spent / static_cast<double>(calls);
}

// One batch of whole report cycles (kTicksPerReport ticks, the last one reporting), each tick on a
// rewritten flight file, until `seconds` of them.
struct TickBatch {
    double mean = 0;       // seconds per tick over the cycles
    double quiet = 0;      // seconds per tick without a report
    double reporting = 0;  // seconds per reporting tick
};
TickBatch CycleBatch(World& w, double seconds) {
    double quiet = 0, reporting = 0;
    long cycles = 0;
    while (quiet + reporting < seconds) {
        for (int k = 1; k <= kTicksPerReport; ++k) {
            const bool report = k == kTicksPerReport;
            w.Rewrite();
            PauseAfterSave();
            (report ? reporting : quiet) += TimedCall([&] { w.TypicalTick(report); });
        }
        ++cycles;
    }
    const auto n = static_cast<double>(cycles);
    return {(quiet + reporting) / (n * kTicksPerReport), quiet / (n * (kTicksPerReport - 1)), reporting / n};
}

// Pairs of (floor, ticks) batches, interleaved and alternating which goes first, so that a drift of
// the machine's speed falls on both; the ratio is that of the two medians.
int RunPairs(int pairs) {
    World& w = TheWorld();
    const FloorFiles files = w.floorFiles();
    FloorBatch(w, files, 0.02);  // warm-up
    CycleBatch(w, 0.02);
    std::vector<double> floors, means, quiets, reportings, ratios;
    for (int i = 0; i < pairs; ++i) {
        double f = 0;
        TickBatch t;
        if (i % 2 == 0) {
            f = FloorBatch(w, files, 0.02);
            t = CycleBatch(w, 0.05);
        } else {
            t = CycleBatch(w, 0.05);
            f = FloorBatch(w, files, 0.02);
        }
        floors.push_back(f);
        means.push_back(t.mean);
        quiets.push_back(t.quiet);
        reportings.push_back(t.reporting);
        ratios.push_back(t.mean / f);
    }
    if (!text::Contains(w.app->ctl("lblLastSent").text, "Data sent: ")) {
        std::fprintf(stderr, "tick_bench: the report was not sent\n");
        return 1;
    }
    const double floor = Median(floors), mean = Median(means), quiet = Median(quiets), reporting = Median(reportings);
    std::printf(
        "a tick as monitoring runs it: the flight file rewritten since the last tick, the aircraft identified\n"
        "(its aircraft.cfg read again), the server's usual %d-minute send interval (one tick in %d reports:\n"
        "address built, weather page, pending-report file written and removed, report sent to a server that\n"
        "accepts it at once); %d interleaved pairs, processor time, file %zu bytes\n",
        kSendIntervalMinutes, kTicksPerReport, pairs, w.paddedFile.size());
    std::printf("tick without a report: median %.1f us; reporting tick: median %.1f us (%.2f x floor)\n", quiet * 1e6,
                reporting * 1e6, reporting / floor);
    std::printf("tick, mean over a %d-tick cycle: median %.1f us; floor: median %.1f us\n", kTicksPerReport, mean * 1e6,
                floor * 1e6);
    std::printf("per-pair ratios: min %.2f, median %.2f, max %.2f\n", *std::min_element(ratios.begin(), ratios.end()),
                Median(ratios), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("tick/floor ratio: %.2f (target <= 3)\n", mean / floor);
    return 0;
}

// The calls that --cycles makes, by names that an instruction counter can select
// (valgrind --tool=callgrind --toggle-collect='*Measured*').
__attribute__((noinline)) void MeasuredFloor(const FloorFiles& files) {
    benchmark::DoNotOptimize(ReadAndScanOnce(files));
}
__attribute__((noinline)) void MeasuredQuietTick(World& w) {
    w.TypicalTick(false);
}
__attribute__((noinline)) void MeasuredReportingTick(World& w) {
    w.TypicalTick(true);
}

// N report cycles and as many floor calls as ticks, each on freshly rewritten files, untimed: the
// run to count instructions of, which a busy machine does not disturb.
int RunCycles(int cycles) {
    World& w = TheWorld();
    const FloorFiles files = w.floorFiles();
    for (int c = 0; c < cycles; ++c) {
        for (int k = 1; k <= kTicksPerReport; ++k) {
            // One save of the simulator per tick, so that every tick reads other bytes than the tick
            // before (two saves would give each tick the same version); the floor reads the same.
            w.Rewrite();
            MeasuredFloor(files);
            if (k == kTicksPerReport)
                MeasuredReportingTick(w);
            else
                MeasuredQuietTick(w);
        }
    }
    if (!text::Contains(w.app->ctl("lblLastSent").text, "Data sent: ")) {
        std::fprintf(stderr, "tick_bench: the report was not sent\n");
        return 1;
    }
    std::printf("cycles: %d, ticks: %d (%d reporting), floor calls: %d\n", cycles, cycles * kTicksPerReport, cycles,
                cycles * kTicksPerReport);
    return 0;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Ticks on a flight file that changed before each (written outside the timing, its last bytes a
// count, so that every tick sees a file it has not seen): the processor time of the tick's thread per
// tick, and of the whole process per tick (file writes and the recorder's writer thread included).
struct ChangedFileCost {
    double tick = 0, process = 0;
};
ChangedFileCost TicksOnChangedFile(World& w, int ticks, long& version) {
    std::string bytes = w.paddedFile;
    double tick = 0;
    const double process = ProcessorSeconds();
    for (int i = 0; i < ticks; ++i) {
        w.SaveNextVersion(bytes, version);
        const double start = ThreadSeconds();
        w.Tick();
        tick += ThreadSeconds() - start;
        // The writer has caught up before the next tick, as in the twelve seconds between real ones.
        if (w.recorder) w.recorder->flushToDisk();
    }
    return {tick / ticks, (ProcessorSeconds() - process) / ticks};
}

// The recorder's share of a tick on a changed flight file, alone: the calls a tick makes through the
// recording services and the App's observers (tick started, the flight file read, its plan, the flight
// file again, the report sent, tick ended), the file changed before and the writer caught up after,
// outside the timing. Processor time of this thread per tick.
double RecorderCallsOfATick(World& w, int ticks, long& version) {
    std::string bytes = w.paddedFile;
    std::optional<SharedBytes> flight;  // held as the working text holds it
    platform::Services& s = *w.recordedSvc;
    const std::string fltPath = w.app->install.simulatorFolder + simdata::kFlightFile;
    const std::string planPath = w.app->install.simulatorFolder + "\\" + w.app->plan.file;
    const std::string report = w.app->schedule.reportAddress;
    double seconds = 0;
    for (int i = 0; i < ticks; ++i) {
        w.SaveNextVersion(bytes, version);
        const double start = ThreadSeconds();
        if (w.app->observe.tickStarted) w.app->observe.tickStarted();
        flight = s.files.readShared(fltPath);
        benchmark::DoNotOptimize(s.files.readAll(planPath));
        flight = s.files.readSharedAgain(fltPath);
        benchmark::DoNotOptimize(s.reports.fetch(report));
        if (w.app->observe.tickEnded) w.app->observe.tickEnded();
        seconds += ThreadSeconds() - start;
        w.recorder->flushToDisk();
    }
    return seconds / ticks;
}

// The flight file's read through the host's files, as the tick meets it: after a save and the pause
// that follows it. Processor time of this thread per read.
double ReadsAfterSave(World& w, int reads, long& version) {
    std::string bytes = w.paddedFile;
    const std::string path = w.app->install.simulatorFolder + simdata::kFlightFile;
    double seconds = 0;
    for (int i = 0; i < reads; ++i) {
        w.SaveNextVersion(bytes, version);
        const double start = ThreadSeconds();
        benchmark::DoNotOptimize(w.files.readAll(path));
        seconds += ThreadSeconds() - start;
    }
    return seconds / reads;
}

// What recording costs a tick whose flight file changed, against the read of that file: one program
// whose recorder is attached and detached in turn (batches in interleaved pairs, alternating which
// goes first), so that the two sides differ by nothing else.
int RunRecording(int pairs) {
    World& w = TheRecordedWorld();
    const auto observers = w.app->observe;
    auto recording = [&](bool on) {
        w.recording->attach(on ? w.recorder.get() : nullptr);
        w.app->observe = on ? observers : decltype(observers){};
    };
    constexpr int kTicks = 30;
    long version = 0;
    recording(false);
    TicksOnChangedFile(w, kTicks, version);  // warm-up
    recording(true);
    TicksOnChangedFile(w, kTicks, version);
    const std::string path = w.app->install.simulatorFolder + simdata::kFlightFile;
    std::vector<double> offTicks, onTicks, offProcess, onProcess, reads, hotReads, extra, callsOff, callsOn;
    for (int i = 0; i < pairs; ++i) {
        ChangedFileCost a, b;
        for (int side = 0; side < 2; ++side) {
            const bool on = (side + i) % 2 == 1;
            recording(on);
            (on ? b : a) = TicksOnChangedFile(w, kTicks, version);
            (on ? callsOn : callsOff).push_back(RecorderCallsOfATick(w, kTicks * 2, version));
        }
        offTicks.push_back(a.tick);
        onTicks.push_back(b.tick);
        offProcess.push_back(a.process);
        onProcess.push_back(b.process);
        extra.push_back(b.tick - a.tick);
        reads.push_back(ReadsAfterSave(w, kTicks * 2, version));
        hotReads.push_back(SecondsPerCall([&] { benchmark::DoNotOptimize(w.files.readAll(path)); }, 0.02));
    }
    recording(true);
    if (!text::Contains(w.app->ctl("lblLastSent").text, "Data sent: ") || !w.recorder->recording()) {
        std::fprintf(stderr, "tick_bench: the recorded world did not send or record\n");
        return 1;
    }
    // The machine is shared: other work only adds to a batch's time, so the least batch of each side is
    // the closest to the code's own cost. A whole tick varies by more than the recorder costs (its file
    // writes, the report on disk); the recorder's calls alone are the measure.
    const double leastOff = *std::min_element(offTicks.begin(), offTicks.end());
    const double leastOn = *std::min_element(onTicks.begin(), onTicks.end());
    // The read is counted as the recorder's calls are: the mean of every read, each after a save.
    const double read = Mean(reads);
    const double cost =
        *std::min_element(callsOn.begin(), callsOn.end()) - *std::min_element(callsOff.begin(), callsOff.end());
    std::printf("tick on a changed %zu-byte flight file, processor time of the tick's thread (%d pairs of %d ticks):\n",
                w.paddedFile.size(), pairs, kTicks);
    std::printf("  recording off: least %.1f us (median %.1f), on: least %.1f us (median %.1f)\n", leastOff * 1e6,
                Median(offTicks) * 1e6, leastOn * 1e6, Median(onTicks) * 1e6);
    std::printf("  (median of the pairs' differences %.1f us: the tick's own spread is larger than the recorder)\n",
                Median(extra) * 1e6);
    std::printf(
        "  the recorder's calls of a tick alone (with the flight file, its plan and the flight file again): off least %.1f us (median %.1f), "
        "on least %.1f us (median %.1f)\n",
        *std::min_element(callsOff.begin(), callsOff.end()) * 1e6, Median(callsOff) * 1e6,
        *std::min_element(callsOn.begin(), callsOn.end()) * 1e6, Median(callsOn) * 1e6);
    // Every tick of each side counts in its mean, the batches interleaved so that a drift of the machine
    // falls on both; the median of the pairs' differences stands beside it. The least batch of each side
    // is printed too, though on a shared machine one lucky batch moves it by more than the recorder costs.
    std::vector<double> pairedCosts;
    for (std::size_t i = 0; i < callsOn.size(); ++i) pairedCosts.push_back(callsOn[i] - callsOff[i]);
    const double meanCost = Mean(callsOn) - Mean(callsOff);
    std::printf("  recording's cost: %.1f us per tick (mean on %.1f - mean off %.1f of the calls alone, every tick of "
                "the %d pairs); median of the pairs' differences %.1f us; least on - least off %.1f us\n",
                meanCost * 1e6, Mean(callsOn) * 1e6, Mean(callsOff) * 1e6, pairs, Median(pairedCosts) * 1e6,
                cost * 1e6);
    std::printf("  whole process (file written, the recorder's writer thread): off %.1f us, on %.1f us per tick\n",
                Median(offProcess) * 1e6, Median(onProcess) * 1e6);
    std::printf("  the flight file's read (host files), after a save and the pause: mean %.1f us (least batch %.1f, median "
                "%.1f); read again and again without a pause: least %.1f us\n",
                read * 1e6, *std::min_element(reads.begin(), reads.end()) * 1e6, Median(reads) * 1e6,
                *std::min_element(hotReads.begin(), hotReads.end()) * 1e6);

    // Compressing the flight afterwards, off the tick.
    w.recorder->flushToDisk();
    const fs::path pack = fs::path(w.recorder->flightFolder()) / record::kFlightPack;
    const auto rawBytes = fs::file_size(pack);
    const std::atomic<bool> stopping{false};
    const auto start = std::chrono::steady_clock::now();
    record::CompressFlight(w.recorder->flightFolder(), stopping);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto gzBytes = fs::file_size(pack.string() + ".gz");
    const double files = static_cast<double>(rawBytes) / static_cast<double>(w.paddedFile.size());
    std::printf(
        "  compressing the flight afterwards: %.0f us per flight file on the compressor's thread, %ju -> %ju "
        "bytes (%.1f%%)\n",
        seconds / files * 1e6, static_cast<std::uintmax_t>(rawBytes), static_cast<std::uintmax_t>(gzBytes),
        100.0 * static_cast<double>(gzBytes) / static_cast<double>(rawBytes));
    std::printf("recording/read ratio: %.2f (target <= 1)\n", meanCost / read);
    return 0;
}

// A position text as the snapshot makes it: "N047.25.53.29".
std::string PositionText(double deg, char positive, char negative) {
    const double a = std::fabs(deg);
    const int d = static_cast<int>(a);
    const int m = static_cast<int>((a - d) * 60);
    const double sec = ((a - d) * 60 - m) * 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%03d.%02d.%05.2f", deg >= 0 ? positive : negative, d, m, sec);
    return buf;
}

// MagneticHeading over one position inside every cell of the grid, the true heading turning.
int RunHdg(int rounds) {
    World& w = TheWorld();
    std::vector<std::pair<std::string, std::string>> positions;
    for (double lat = -87.3; lat < 88; lat += 5)
        for (double lon = -177.6; lon < 180; lon += 5)
            positions.emplace_back(PositionText(lat, 'N', 'S'), PositionText(lon, 'E', 'W'));
    std::vector<double> perCall;
    double hdg = 0, sum = 0;
    for (int r = 0; r < rounds; ++r) {
        const double start = ProcessorSeconds();
        for (const auto& [lat, lon] : positions) {
            hdg = hdg >= 359 ? 1 : hdg + 7;
            sum += simdata::MagneticHeading(*w.app, lat, lon, hdg);
        }
        perCall.push_back((ProcessorSeconds() - start) / static_cast<double>(positions.size()));
    }
    benchmark::DoNotOptimize(sum);
    std::printf(
        "GetHdg: median %.0f ns of processor time per call over %zu positions (one in every grid cell), %d rounds\n",
        Median(perCall) * 1e9, positions.size(), rounds);
    return 0;
}

}  // namespace
}  // namespace fw

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const int n = i + 1 < argc ? std::atoi(argv[i + 1]) : 0;
        try {
            if (a == "--pairs") return fw::RunPairs(n > 0 ? n : 21);
            if (a == "--hdg") return fw::RunHdg(n > 0 ? n : 21);
            if (a == "--cycles") return fw::RunCycles(n > 0 ? n : 2);
            if (a == "--recording") return fw::RunRecording(n > 0 ? n : 21);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tick_bench: %s\n", e.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        fw::TheWorld();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tick_bench: %s\n", e.what());
        return 1;
    }
    fw::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.floor > 0 && reporter.tick > 0) {
        std::printf("tick: %.1f us, floor: %.1f us\n", reporter.tick * 1e6, reporter.floor * 1e6);
        std::printf("tick/floor ratio: %.2f (target <= 3)\n", reporter.tick / reporter.floor);
    }
    return 0;
}
