// The recording as it lies on disk (raw while the flight runs, compressed after it) and the
// recorder's decorators as the logic sees them.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "record/gz.h"
#include "record/pack.h"
#include "record/recorder.h"
#include "record/timeline.h"
#include "test_platform.h"

namespace fw::record {
namespace {

namespace fs = std::filesystem;

// A write the wrapped files refuse keeps its reason through the recorder's decorator, and a
// later success clears it: the logic names the reason to the pilot.
TEST(RecordingFiles, PassOnWhyAChangeFailed) {
    test::TestPlatform p;
    p.files.readOnlyFolders = {"C:\\ro"};
    p.files.fullFolders = {"C:\\full"};
    p.files.put("C:\\ro\\old.txt", "old");
    RecordingServices recording(p.services(), test::TestConfig());
    platform::Files& files = recording.services().files;
    struct Case {
        const char* path;
        bool ok;
        const char* error;
    } cases[] = {{"C:\\ro\\new.txt", false, "Permission denied"},
                 {"C:\\ok\\new.txt", true, ""},
                 {"C:\\full\\new.txt", false, "No space left on device"}};
    for (const Case& c : cases) {
        EXPECT_EQ(files.writeReplacing(c.path, "bytes"), c.ok) << c.path;
        EXPECT_EQ(files.lastError(), c.error) << c.path;
    }
    EXPECT_FALSE(files.copy("C:\\ro\\old.txt", "C:\\ro\\copy.txt"));
    EXPECT_EQ(files.lastError(), "Permission denied");
    EXPECT_TRUE(files.copy("C:\\ro\\old.txt", "C:\\ok\\copy.txt"));
    EXPECT_EQ(files.lastError(), "");
}

struct RecordingOnDisk : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("flw-pack-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "logbook" / "20261212-100000" / "files");
        fs::create_directories(dir / "logbook" / "20261212-100000" / "plans" / "00001");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path flight() const { return dir / "logbook" / "20261212-100000"; }
    static void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
};

// Two flight files appended to the pack, as a crash would leave them (raw), then compressed: the
// slices read the same in both states, and a flight file of the older layout (one .gz a file) too.
TEST_F(RecordingOnDisk, AFlightReadsTheSameRawAndCompressed) {
    const std::string a = "[SimVars.0]\r\nLatitude=N47\r\n", b = "[SimVars.0]\r\nLatitude=N46\r\n";
    Write(flight() / kFlightPack, a + b);
    Write(flight() / "plans" / "00001" / "KSEA.PLN", "[flightplan]\r\n");
    Write(flight() / "plans" / "00001" / ".none", "");
    Write(flight() / "files" / "00001.flt.gz", Gzip(a));
    const std::string first = SliceRef(kFlightPack, 0, a.size()), second = SliceRef(kFlightPack, a.size(), b.size());
    EXPECT_EQ(second, "files/flights.raw@" + std::to_string(a.size()) + "+" + std::to_string(b.size()));
    EXPECT_EQ(ParseFileRef("my flight@home.flt").slice, false);  // a hand-written name stays a name

    RecordingReader raw;
    EXPECT_EQ(raw.read(flight().string(), first), a);
    EXPECT_EQ(raw.read(flight().string(), second), b);
    EXPECT_EQ(raw.read(flight().string(), SliceRef(kFlightPack, a.size(), b.size() + 1)), std::nullopt);
    EXPECT_EQ(raw.read(flight().string(), "files/00001.flt.gz"), a);
    EXPECT_EQ(UncompressedFlights((dir / "logbook").string()), std::vector<std::string>{flight().string()});

    const std::atomic<bool> stopping{false};
    CompressFlight(flight().string(), stopping);
    EXPECT_FALSE(fs::exists(flight() / kFlightPack));
    EXPECT_TRUE(fs::exists(flight() / (std::string(kFlightPack) + ".gz")));
    EXPECT_FALSE(fs::exists(flight() / "plans" / "00001" / "KSEA.PLN"));
    EXPECT_EQ(ReadFileBytes((flight() / "plans" / "00001" / "KSEA.PLN.gz").string()), "[flightplan]\r\n");
    EXPECT_TRUE(UncompressedFlights((dir / "logbook").string()).empty());
    RecordingReader compressed;
    EXPECT_EQ(compressed.read(flight().string(), second), b);
    EXPECT_EQ(compressed.read(flight().string(), first), a);
}

// A compression stopped half-way (the program closing) leaves the raw files whole and no ".gz".
TEST_F(RecordingOnDisk, AStoppedCompressionLeavesTheFlightRaw) {
    Write(flight() / kFlightPack, std::string(3 << 20, 'x'));
    const std::atomic<bool> stopping{true};
    CompressFlight(flight().string(), stopping);
    EXPECT_EQ(fs::file_size(flight() / kFlightPack), 3u << 20);
    for (const auto& e : fs::recursive_directory_iterator(flight()))
        EXPECT_EQ(e.path().extension(), e.is_directory() ? "" : ".raw") << e.path();
}

// A flight a crash left raw is compressed when the next one starts, and the new one after its Stop;
// what the tick handed over is on disk once the flight stops.
TEST_F(RecordingOnDisk, TheNextStartCompressesAFlightACrashLeftRaw) {
    Write(flight() / kFlightPack, "[SimVars.0]\r\n");
    Write(flight() / kTimelineFile, "2026-12-12T10:00:00 flight files/flights.raw@0+13\n");
    test::TestApp t;
    Recorder recorder(t.app, (dir / "logbook").string());
    recorder.user("cmdStart", -1, [&] { t.p.tickTimer.setEnabled(true); });
    ASSERT_TRUE(recorder.recording());
    const std::string current = recorder.flightFolder();
    recorder.flightRead(std::nullopt);
    recorder.finishCompressing();
    EXPECT_FALSE(fs::exists(flight() / kFlightPack));
    EXPECT_EQ(RecordingReader().read(flight().string(), "files/flights.raw@0+13"), "[SimVars.0]\r\n");

    const std::string flightFile = "[SimVars.0]\r\nLatitude=N47\r\n";
    recorder.user("cmdStop", -1, [&] {
        recorder.flightRead(SharedBytes(flightFile));
        t.p.tickTimer.setEnabled(false);
    });
    EXPECT_FALSE(recorder.recording());
    recorder.finishCompressing();
    EXPECT_TRUE(UncompressedFlights((dir / "logbook").string()).empty());
    const auto timeline = ReadFileBytes((fs::path(current) / kTimelineFile).string());
    ASSERT_TRUE(timeline);
    const auto slice = timeline->find("flight " + SliceRef(kFlightPack, 0, flightFile.size()) + "\n");
    ASSERT_NE(slice, std::string::npos) << *timeline;
    EXPECT_GT(slice, timeline->find("click cmdStop")) << *timeline;  // read during the click: met during it
    EXPECT_EQ(RecordingReader().read(current, SliceRef(kFlightPack, 0, flightFile.size())), flightFile);
}

// The disk fills in the middle of the third flight file: the pack ends at the second, whole, and the
// lines after name bytes past its end (an error in the replay), never bytes written later.
#ifndef _WIN32  // a full disk stood in for by the file size limit, which Windows lacks
TEST_F(RecordingOnDisk, AFullDiskEndsThePackAtItsLastWholeFlightFile) {
    test::TestApp t;
    Recorder recorder(t.app, (dir / "logbook").string());
    recorder.user("cmdStart", -1, [&] { t.p.tickTimer.setEnabled(true); });
    ASSERT_TRUE(recorder.recording());
    const std::string current = recorder.flightFolder();
    recorder.flushToDisk();
    constexpr std::size_t kSize = 40000;
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full{2 * kSize + kSize / 2, limit.rlim_max};
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    std::vector<std::string> flights;
    for (char c : {'a', 'b', 'c', 'd'}) {
        flights.emplace_back(kSize, c);
        recorder.flightRead(SharedBytes(flights.back()));
        recorder.flushToDisk();
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(fs::file_size(fs::path(current) / kFlightPack), 2 * kSize);
    RecordingReader reader;
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const auto read = reader.read(current, SliceRef(kFlightPack, i * kSize, kSize));
        if (i < 2)
            EXPECT_EQ(read, flights[i]) << i;
        else
            EXPECT_EQ(read, std::nullopt) << i;
    }
}
#endif

}  // namespace
}  // namespace fw::record
