// Logic paths on the host's case-sensitive file system.
#include "platform/host/host_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "common/text.h"
#include "platform/host/host_io.h"
#include "temp_dir.h"

namespace fw::platform {
namespace {

namespace fs = std::filesystem;

// A host path as hostPath gives it: normalised, with the host's separators.
std::string HostText(const fs::path& p) {
    return hostio::ToLogic(p.lexically_normal());
}

// Whether two host paths name the same entry: Windows itself ignores case, so a path keeps the
// case the logic spelt it in there; here every part takes the case it has on disk.
#ifdef _WIN32
#define EXPECT_SAME_ENTRY(a, b) EXPECT_EQ(text::UCase(a), text::UCase(b))
#else
#define EXPECT_SAME_ENTRY(a, b) EXPECT_EQ(a, b)
#endif

class HostFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.put("FS2002/Modules/AutoSave.DLL", "dll");
        dir.put("FS2002/AutoSave.cfg", "AlsoSave=Flightwire\r\n");
        dir.put("FS2002/flights/myflts/Flightwire.FLT", "[Main]\r\n");
        dir.put("FS2002/Aircraft/b737_400/aircraft.cfg", "[fltsim.0]\r\n");
        dir.put("FS2002/Aircraft/Cessna/aircraft.cfg", "[fltsim.0]\r\n");
        fs::create_directories(dir.path() / "FS2002/Aircraft/Empty");
        root = dir.str() + "/FS2002";  // the folder as the registry gives it
    }
    test::TempDir dir;
    std::string root;
    HostFiles files;
};

TEST_F(HostFilesTest, FindsEveryPartWithoutRegardToCase) {
    struct Case {
        std::string path;
        bool found;
        std::string host;  // below the temporary folder
    };
    const Case cases[] = {
        {"\\modules\\autosave.dll", true, "FS2002/Modules/AutoSave.DLL"},
        {"\\MODULES\\AutoSave.dll", true, "FS2002/Modules/AutoSave.DLL"},
        {"\\FLIGHTS\\MYFLTS\\flightwire.flt", true, "FS2002/flights/myflts/Flightwire.FLT"},
        {"/flights/myflts/Flightwire.FLT", true, "FS2002/flights/myflts/Flightwire.FLT"},
        {"\\autosave.cfg", true, "FS2002/AutoSave.cfg"},
        {"\\modules\\missing.dll", false, ""},
        {"\\nofolder\\autosave.dll", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.exists(root + c.path), c.found);
        if (c.found) {
            EXPECT_SAME_ENTRY(files.hostPath(root + c.path), HostText(dir.path() / c.host));
        }
    }
    // The folder part itself may differ in case too.
    std::string upper = dir.str() + "/fs2002";
    EXPECT_TRUE(files.exists(upper + "\\Modules\\AUTOSAVE.DLL"));
}

TEST_F(HostFilesTest, ReadsWholeFilesAsBytes) {
    EXPECT_EQ(files.readAll(root + "\\AUTOSAVE.CFG"), "AlsoSave=Flightwire\r\n");
    EXPECT_EQ(files.length(root + "\\autosave.cfg"), 21);
    EXPECT_FALSE(files.readAll(root + "\\none.cfg").has_value());
    EXPECT_FALSE(files.readAll(root + "\\Modules").has_value());  // a folder is no file
    EXPECT_FALSE(files.length(root + "\\none.cfg").has_value());
}

TEST_F(HostFilesTest, ReadsIntoKeptStorageWhateverItHeldAndAStampTellsVersionsApart) {
    // Into storage that held a longer and then a shorter text: exactly the file's bytes.
    std::string bytes(100000, 'x');
    ASSERT_TRUE(files.readInto(root + "\\flights\\myflts\\flightwire.flt", bytes));
    EXPECT_EQ(bytes, "[Main]\r\n");
    bytes = "[";
    const std::string big(70000, 'y');
    dir.put("FS2002/flights/myflts/Flightwire.FLT", big);
    ASSERT_TRUE(files.readInto(root + "\\flights\\myflts\\flightwire.flt", bytes));
    EXPECT_EQ(bytes, big);

    // The stamp: size and time of change; nothing for a folder or a missing file.
    const std::string cfg = root + "\\AUTOSAVE.CFG";
    const auto first = files.stamp(cfg);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size, 21);
    EXPECT_EQ(files.stamp(cfg), first);
    const fs::path host = dir.path() / "FS2002/AutoSave.cfg";
    const auto time = fs::last_write_time(host);
    dir.put("FS2002/AutoSave.cfg", "AlsoSave=Flightwirf\r\n");  // same size, later time
    fs::last_write_time(host, time + std::chrono::seconds(1));
    const auto second = files.stamp(cfg);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second, first);
    dir.put("FS2002/AutoSave.cfg", "AlsoSave=Flightwire2\r\n");  // other size, same time
    fs::last_write_time(host, time + std::chrono::seconds(1));
    EXPECT_NE(files.stamp(cfg), second);
    EXPECT_FALSE(files.stamp(root + "\\none.cfg").has_value());
    EXPECT_FALSE(files.stamp(root + "\\Modules").has_value());
}

// The tick reads the flight file, its plan, then the flight file again: the second read reads
// nothing while the file's size and time of change are as the first read found them.
TEST_F(HostFilesTest, AFileReadAgainMomentsLaterIsReadOnlyWhenItsStampChanged) {
    const std::string flight = root + "\\flights\\myflts\\flightwire.flt";
    const fs::path host = dir.path() / "FS2002/flights/myflts/Flightwire.FLT";
    dir.put("FS2002/flights/myflts/Flightwire.FLT", "[Main]\r\nTitle=one\r\n");
    // A time of change in whole seconds, which every host's file clock sets and reads back exactly.
    const auto time = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(host));
    fs::last_write_time(host, time);
    const auto first = files.readShared(flight);
    ASSERT_TRUE(first.has_value());
    const auto again = files.readSharedAgain(flight);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->sameBuffer(*first));

    // Other bytes of the same size under the same time of change are not read (a plain read sees them).
    dir.put("FS2002/flights/myflts/Flightwire.FLT", "[Main]\r\nTitle=two\r\n");
    fs::last_write_time(host, time);
    const auto unread = files.readSharedAgain(flight);
    ASSERT_TRUE(unread.has_value());
    EXPECT_EQ(unread->str(), "[Main]\r\nTitle=one\r\n");
    EXPECT_EQ(files.readShared(flight)->str(), "[Main]\r\nTitle=two\r\n");

    // A save that changed the size or the time is read.
    struct Save {
        const char* bytes;
        std::chrono::seconds later;
    };
    for (const Save& save : {Save{"[Main]\r\nTitle=three!\r\n", std::chrono::seconds(0)},
                             Save{"[Main]\r\nTitle=four!!\r\n", std::chrono::seconds(1)}}) {
        SCOPED_TRACE(save.bytes);
        dir.put("FS2002/flights/myflts/Flightwire.FLT", save.bytes);
        fs::last_write_time(host, time + save.later);
        const auto read = files.readSharedAgain(flight);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->str(), save.bytes);
    }
    fs::remove(host);
    EXPECT_FALSE(files.readSharedAgain(flight).has_value());
}

TEST_F(HostFilesTest, RememberedLookUpsFollowChangesMadeOutsideTheProgram) {
    // Looked up (and remembered) while missing or present, then changed by another program.
    const std::string plan = root + "\\FLIGHTS\\MYFLTS\\KSEA to KPDX.PLN";
    EXPECT_FALSE(files.exists(plan));
    dir.put("FS2002/flights/myflts/KSEA to KPDX.pln", "plan");
    EXPECT_EQ(files.readAll(plan), "plan");
    fs::remove(dir.path() / "FS2002/flights/myflts/KSEA to KPDX.pln");
    EXPECT_FALSE(files.readAll(plan).has_value());
    dir.put("FS2002/flights/myflts/Ksea To Kpdx.PLN", "plan 2");
    EXPECT_EQ(files.readAll(plan), "plan 2");
    // A folder's listing follows files added and removed meanwhile.
    const std::string folder = root + "\\flights\\MYFLTS";
    EXPECT_EQ(files.filesIn(folder), (std::vector<std::string>{"Flightwire.FLT", "Ksea To Kpdx.PLN"}));
    dir.put("FS2002/flights/myflts/KLAX to KDEN.PLN", "plan 3");
    fs::remove(dir.path() / "FS2002/flights/myflts/Ksea To Kpdx.PLN");
    EXPECT_EQ(files.filesIn(folder), (std::vector<std::string>{"Flightwire.FLT", "KLAX to KDEN.PLN"}));
}

TEST_F(HostFilesTest, WritesIntoTheExistingFolderOrOverTheExistingFile) {
    // A new file takes the name as given, in the folder found without regard to case.
    ASSERT_TRUE(files.writeAll(root + "\\FLIGHTS\\MyFlts\\Copy.FLT", "new"));
    EXPECT_EQ(dir.read("FS2002/flights/myflts/Copy.FLT"), "new");
    // An existing file of another case is replaced, not joined by a second one.
    ASSERT_TRUE(files.writeAll(root + "\\autosave.CFG", "replaced"));
    EXPECT_EQ(dir.read("FS2002/AutoSave.cfg"), "replaced");
    EXPECT_EQ(files.filesIn(root), std::vector<std::string>{"AutoSave.cfg"});
    // No folders are made on the way.
    EXPECT_FALSE(files.writeAll(root + "\\nofolder\\x.txt", "x"));
}

TEST_F(HostFilesTest, CopiesOverwritingAndRemoves) {
    dir.put("prog/AutoSave.cfg", "ours");
    dir.put("prog/AutoSave.DLL", "dll2");
    const std::string prog = dir.str() + "/prog";
    ASSERT_TRUE(files.copy(prog + "\\AUTOSAVE.cfg", root + "\\AutoSave.cfg"));
    EXPECT_EQ(dir.read("FS2002/AutoSave.cfg"), "ours");
    ASSERT_TRUE(files.copy(prog + "\\AutoSave.DLL", root + "\\MODULES\\AutoSave.dll"));
    EXPECT_EQ(dir.read("FS2002/Modules/AutoSave.DLL"), "dll2");
    EXPECT_FALSE(files.copy(prog + "\\missing.cfg", root + "\\x.cfg"));
    EXPECT_TRUE(files.copy(root + "\\AutoSave.cfg", root + "\\autosave.CFG"));  // onto itself
    EXPECT_EQ(dir.read("FS2002/AutoSave.cfg"), "ours");

    EXPECT_TRUE(files.remove(root + "\\modules\\autosave.dll"));
    EXPECT_FALSE(fs::exists(dir.path() / "FS2002/Modules/AutoSave.DLL"));
    EXPECT_FALSE(files.remove(root + "\\modules\\autosave.dll"));
    EXPECT_FALSE(files.remove(root + "\\Modules"));  // folders are not removed
}

TEST_F(HostFilesTest, ReplacingWritesInOneStepAndSaysWhyAWriteFailed) {
    // The target, spelt in another case, is replaced as a whole; no temporary file stays behind.
    ASSERT_TRUE(files.writeReplacing(root + "\\autosave.CFG", "new"));
    EXPECT_EQ(dir.read("FS2002/AutoSave.cfg"), "new");
    EXPECT_FALSE(fs::exists(dir.path() / "FS2002/autosave.CFG.part"));
    EXPECT_EQ(files.lastError(), "");
    ASSERT_TRUE(files.rename(root + "\\AutoSave.cfg", root + "\\Renamed.cfg"));
    EXPECT_EQ(dir.read("FS2002/Renamed.cfg"), "new");
    EXPECT_FALSE(files.exists(root + "\\AutoSave.cfg"));

    // A folder that is not there: nothing written, and the reason in the system's words.
    EXPECT_FALSE(files.writeReplacing(root + "\\NoSuchFolder\\x.cfg", "x"));
    EXPECT_EQ(files.lastError(), "No such file or directory");
    EXPECT_FALSE(files.copy(root + "\\Renamed.cfg", root + "\\NoSuchFolder\\y.cfg"));
    EXPECT_EQ(files.lastError(), "No such file or directory");
    // A file where a folder should be.
    EXPECT_FALSE(files.writeAll(root + "\\Renamed.cfg\\z", "x"));
    EXPECT_FALSE(files.lastError().empty());
}

TEST_F(HostFilesTest, ListsFoldersAndFilesSeparately) {
    EXPECT_EQ(files.subfolders(root + "\\AIRCRAFT"), (std::vector<std::string>{"Cessna", "Empty", "b737_400"}));
    EXPECT_EQ(files.filesIn(root + "\\aircraft\\B737_400"), std::vector<std::string>{"aircraft.cfg"});
    EXPECT_EQ(files.filesIn(root), std::vector<std::string>{"AutoSave.cfg"});
    EXPECT_TRUE(files.subfolders(root + "\\none").empty());
}

TEST_F(HostFilesTest, HostPathOfANewFileKeepsItsNameAndOfNothingUsesSlashes) {
    EXPECT_SAME_ENTRY(files.hostPath(root + "\\MODULES\\New.dll"), HostText(dir.path() / "FS2002/Modules/New.dll"));
#ifdef _WIN32
    EXPECT_EQ(files.hostPath("/nowhere\\a\\b.wav"), "\\nowhere\\a\\b.wav");
#else
    EXPECT_EQ(files.hostPath("/nowhere\\a\\b.wav"), "/nowhere/a/b.wav");
#endif
}

// The listing and look-up caches compare time stamps: two changes within one second must both be
// seen (a file system stamp of whole seconds would hide the second one).
TEST_F(HostFilesTest, FilesChangedTwiceWithinOneSecondAreSeenBothTimes) {
    const std::string folder = root + "\\FLIGHTS\\MYFLTS";
    const std::string plan = folder + "\\KSEA to KPDX.PLN";
    EXPECT_EQ(files.filesIn(folder), std::vector<std::string>{"Flightwire.FLT"});
    EXPECT_FALSE(files.exists(plan));
    dir.put("FS2002/flights/myflts/KSEA to KPDX.PLN", "plan");
    EXPECT_EQ(files.filesIn(folder), (std::vector<std::string>{"Flightwire.FLT", "KSEA to KPDX.PLN"}));
    EXPECT_EQ(files.readAll(plan), "plan");
    dir.put("FS2002/flights/myflts/KSEA to KPDX.PLN", "plan, saved again");
    dir.put("FS2002/flights/myflts/KLAX to KDEN.PLN", "second plan");
    EXPECT_EQ(files.readAll(plan), "plan, saved again");
    EXPECT_EQ(files.length(plan), 17);
    EXPECT_EQ(files.filesIn(folder),
              (std::vector<std::string>{"Flightwire.FLT", "KLAX to KDEN.PLN", "KSEA to KPDX.PLN"}));
    EXPECT_TRUE(files.exists(folder + "\\klax TO kden.pln"));
}

TEST(HostRootsTest, EachHostNamesItsOwnRoots) {
    struct Case {
        std::string path;
        std::string root;  // "" for a relative path
        std::size_t length;
    };
#ifdef _WIN32
    const Case cases[] = {
        {"C:\\FS2002\\Aircraft", "C:\\", 3},
        {"d:/Games/FS2002", "d:\\", 3},
        {"C:FS2002", "C:", 2},  // the drive's current folder
        {"\\\\pilot-pc\\games\\FS2002", "\\\\pilot-pc\\games\\", 17},
        {"//pilot-pc/games", "\\\\pilot-pc\\games\\", 16},
        {"\\FS2002", "\\", 1},
        {"FS2002\\Aircraft", "", 0},
    };
#else
    const Case cases[] = {
        {"/home/pilot/FS2002", "/", 1},
        {"\\FS2002", "/", 1},
        {"C:\\FS2002", "", 0},  // a drive letter means nothing here: the registry reader maps drives
        {"FS2002/Aircraft", "", 0},
    };
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const hostio::Root r = hostio::RootOf(c.path);
        EXPECT_EQ(hostio::ToLogic(r.path), c.root);
        EXPECT_EQ(r.length, c.length);
    }
}

#ifdef _WIN32
// The simulator folder as the registry gives it: a drive letter and backslashes only.
TEST_F(HostFilesTest, FindsFilesBelowADriveLetterRoot) {
    const std::string drive = HostText(dir.path() / "FS2002");
    ASSERT_EQ(drive.substr(1, 2), ":\\");
    EXPECT_TRUE(files.exists(drive + "\\MODULES\\autosave.dll"));
    EXPECT_EQ(files.readAll(drive + "\\AUTOSAVE.CFG"), "AlsoSave=Flightwire\r\n");
    ASSERT_TRUE(files.writeAll(drive + "\\Flights\\MyFlts\\Copy.FLT", "new"));
    EXPECT_EQ(dir.read("FS2002/flights/myflts/Copy.FLT"), "new");
    EXPECT_SAME_ENTRY(files.hostPath(drive + "\\modules\\AUTOSAVE.DLL"), drive + "\\Modules\\AutoSave.DLL");
}

// A name outside ASCII is listed in the logic's code page and opens again by that name.
TEST_F(HostFilesTest, ANonAsciiAircraftFolderIsListedAndOpensAgain) {
    fs::create_directories(dir.path() / L"FS2002" / L"Aircraft" / L"Fokker 100 A\u00e9ro \u00c5land");
    std::ofstream(dir.path() / L"FS2002" / L"Aircraft" / L"Fokker 100 A\u00e9ro \u00c5land" / L"aircraft.cfg",
                  std::ios::binary)
        << "[fltsim.0]\r\ntitle=F100\r\n";
    const std::string name = "Fokker 100 A\xE9ro \xC5land";  // Windows-1252
    EXPECT_EQ(files.subfolders(root + "\\Aircraft"), (std::vector<std::string>{"Cessna", "Empty", name, "b737_400"}));
    EXPECT_EQ(files.readAll(root + "\\Aircraft\\" + name + "\\aircraft.cfg"), "[fltsim.0]\r\ntitle=F100\r\n");
    // Without regard to case in that code page too: "\xC9" is the capital of "\xE9".
    EXPECT_TRUE(files.exists(root + "\\AIRCRAFT\\FOKKER 100 A\xC9RO \xC5LAND\\AIRCRAFT.CFG"));
    ASSERT_TRUE(files.writeAll(root + "\\Aircraft\\" + name + "\\notes \xE9.txt", "n"));
    EXPECT_TRUE(
        fs::exists(dir.path() / L"FS2002" / L"Aircraft" / L"Fokker 100 A\u00e9ro \u00c5land" / L"notes \u00e9.txt"));
}

// A simulator folder on another computer's share. The test script names a share it has set up
// (FLW_TEST_UNC_SHARE, "\\\\server\\share"); elsewhere the test has nothing to run against.
TEST(HostFilesUncTest, FindsFilesBelowAShareRoot) {
    const char* share = std::getenv("FLW_TEST_UNC_SHARE");
    if (!share || !*share) GTEST_SKIP() << "FLW_TEST_UNC_SHARE names no share";
    const std::string root = std::string(share) + "\\flw-unc-test\\FS2002";
    const fs::path host = hostio::ToHost(root);
    std::error_code ec;
    fs::remove_all(hostio::ToHost(std::string(share) + "\\flw-unc-test"), ec);
    fs::create_directories(host / "Aircraft" / "Cessna");
    std::ofstream(host / "Aircraft" / "Cessna" / "Aircraft.cfg", std::ios::binary) << "[fltsim.0]";
    HostFiles files;
    EXPECT_EQ(files.subfolders(root + "\\aircraft"), std::vector<std::string>{"Cessna"});
    EXPECT_EQ(files.readAll(root + "\\AIRCRAFT\\cessna\\aircraft.CFG"), "[fltsim.0]");
    ASSERT_TRUE(files.writeAll(root + "\\AutoSave.cfg", "AlsoSave=Flightwire"));
    EXPECT_EQ(files.length(root + "\\autosave.cfg"), 19);
    EXPECT_SAME_ENTRY(files.hostPath(root + "\\autosave.CFG"), root + "\\AutoSave.cfg");
    fs::remove_all(hostio::ToHost(std::string(share) + "\\flw-unc-test"), ec);
}
#endif

}  // namespace
}  // namespace fw::platform
