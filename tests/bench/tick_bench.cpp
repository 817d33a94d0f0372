// The compute of one monitoring tick against a floor measured in the same run.
//
// The tick: the flight file (about 40 KB, as large as a real one with all its sections) and its flight
// plan read from a simulator folder on disk through the host's files, every extraction of the snapshot,
// the magnetic heading, the report address, and a send that the web client accepts at once. No network,
// no waits: time is virtual.
// The floor: reading the same file once into a string and one pass over its bytes.
//
//     tick_bench [--benchmark_filter=...]      ends with "tick/floor ratio: X.XX (target <= 3)"
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text.h"
#include "flight_script.h"
#include "monitor/flightplan.h"
#include "monitor/report.h"
#include "monitor/snapshot.h"
#include "monitor/tick.h"
#include "plan.h"
#include "platform/host/host_files.h"
#include "prefix.h"
#include "simdata/heading.h"
#include "simdata/loading.h"
#include "test_platform.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
namespace sim = standin::sim;

constexpr const char* kRoute = "KSEA to KPDX";
constexpr std::size_t kTargetFileBytes = 40 * 1024;

// The airline's server accepting every report at once.
class AcceptingHttp : public platform::HttpClient {
public:
    void cancel() override {}
    void setTimeoutSeconds(int s) override { timeout_ = s; }
    int timeoutSeconds() const override { return timeout_; }
    std::string fetch(const std::string& url) override {
        // The time-and-distance page answers once per flight in practice: the estimate is then kept.
        if (url.find("Time-Distance.asp") != std::string::npos)
            return "<p><b>Trip Time:</b> 1:25 (includes taxi)</p>";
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

// ---------------------------------------------------------------------------------------------
// A simulator folder laid down by the save module stand-in, a flight in cruise, and an App on the
// host's files and virtual time whose every tick builds and sends a report.

struct World {
    World() {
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
        app = std::make_unique<App>(svc, cfg);
        app->st.strFS2002Path = fsFolder.string();
        simdata::LoadHdgTable(*app);
        p.timer1.setInterval(12000);
        p.timer2.setInterval(60000);
        app->st.blnFormLoaded = true;
        app->pw.strSpecialATC = "NONE";
        app->ctl("optFltType", 0).value = 0;
        app->ctl("optFltType", 2).value = 1;
        app->ctl("txtUSERNAME").text = "demo";
        app->ctl("txtPSWRD").text = "demo";
        app->st.intPILNO = 1234;
        app->st.intSendInt = 1;
        app->st.intMaxGroundSecs = 2400;
        app->st.intReportCount = 1;  // past the priming first address: valid time counts

        // The filler must not change what the client reads: the same report from both files (after a
        // first tick that starts the count of valid time).
        Write(standinFile);
        Tick();
        const std::string plain = TickAddress();
        Write(paddedFile);
        const std::string padded = TickAddress();
        if (plain != padded || !text::Contains(plain, "&AF=KSEA&AG=KPDX"))
            throw std::runtime_error("the padded flight file reads differently:\n" + plain + "\n" + padded);
        sent = 0;
    }
    ~World() {
        app.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Write(const std::string& bytes) const { std::ofstream(fltFile, std::ios::binary | std::ios::trunc) << bytes; }

    // Before each tick: twelve seconds have passed, a report is due, the aircraft has moved (so the
    // heading is looked up and the address is new) and the simulator's clock is taken as running.
    void PrepareDueReport() {
        auto& st = app->st;
        p.time.ms += 12000;
        st.intTicksSinceSend = 100;
        st.strLastLat.clear();
        st.strLastLong.clear();
        st.strLastURL.clear();
        st.dblLastLat = st.dblLastLong = 0;
        st.dblLastHdgTrue = -1;
        st.varClockStill = 0;
        st.strLastSimClock.clear();
    }

    void Tick() {
        PrepareDueReport();
        monitor::Timer1_Timer(*app);
    }

    std::string TickAddress() {
        Tick();
        return app->st.strReportURL;
    }

    fs::path dir, fsFolder, fltFile;
    std::string standinFile, paddedFile;
    test::TestPlatform p;
    AcceptingHttp http;
    platform::HostFiles files;
    platform::Services svc{http,       p.inetFtp, p.soundBG,  p.soundBG2, p.browser, p.settings,
                           p.registry, files,     p.dialogs,  p.time,     p.time,    p.random,
                           p.timer1,   p.timer2,  p.instance, p.process,  p.shell,   p.windows};
    std::unique_ptr<App> app;
    int sent = 0;
};

World& TheWorld() {
    static World w;
    return w;
}

// The floor: the file read once into a string, and one pass over every byte (its line ends counted).
std::size_t ReadAndScanOnce(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::size_t>(in.tellg());
    in.seekg(0);
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    std::size_t lines = 0;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
        if (cr == nullptr) break;
        if (cr + 1 < end && cr[1] == '\n') ++lines;
        p = cr + 1;
    }
    return lines;
}

// Seconds per call of f, over at least `seconds` of calls.
template <class F>
double SecondsPerCall(F&& f, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long calls = 0;
    double elapsed = 0;
    do {
        for (int i = 0; i < 16; ++i) f();
        calls += 16;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return elapsed / static_cast<double>(calls);
}

void BM_Floor(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) benchmark::DoNotOptimize(ReadAndScanOnce(w.fltFile));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(w.paddedFile.size()));
}

void BM_Tick(benchmark::State& state) {
    World& w = TheWorld();
    // The floor again, in this benchmark's own conditions, for the ratio counter.
    const double floor = SecondsPerCall([&] { benchmark::DoNotOptimize(ReadAndScanOnce(w.fltFile)); }, 0.02);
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
        simdata::GetFLTData(*w.app);
    }
}

// The flight file read once through the host's files, by the path the client builds.
void BM_HostFilesReadFlightFile(benchmark::State& state) {
    World& w = TheWorld();
    const std::string path = w.app->st.strFS2002Path + simdata::kFlightFile;
    for (auto _ : state) benchmark::DoNotOptimize(w.files.readAll(path));
}

void BM_TickSnapshot(benchmark::State& state) {
    World& w = TheWorld();
    simdata::GetFLTData(*w.app);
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
    const std::string lat = w.app->st.strLat, lon = w.app->st.strLong;
    double hdg = 0;
    for (auto _ : state) {
        hdg = hdg >= 359 ? 0 : hdg + 1;
        benchmark::DoNotOptimize(simdata::GetHdg(*w.app, lat, lon, hdg));
    }
}

BENCHMARK(BM_Floor);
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

}  // namespace
}  // namespace fw

int main(int argc, char** argv) {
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
