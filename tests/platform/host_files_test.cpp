// Logic paths on the host's case-sensitive file system.
#include "platform/host/host_files.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace fw::platform {
namespace {

namespace fs = std::filesystem;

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
            EXPECT_EQ(files.hostPath(root + c.path), (dir.path() / c.host).string());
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
    EXPECT_FALSE(fs::exists(dir.path() / "FS2002/autosave.CFG"));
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
    EXPECT_EQ(files.hostPath(root + "\\MODULES\\New.dll"), (dir.path() / "FS2002/Modules/New.dll").string());
    EXPECT_EQ(files.hostPath("/nowhere\\a\\b.wav"), "/nowhere/a/b.wav");
}

}  // namespace
}  // namespace fw::platform
