// Finding FS2002 and installing the AutoSave module and configuration.
#include "startup/install.h"

#include <gtest/gtest.h>

#include "test_platform.h"

namespace fw::startup {
namespace {

using platform::Answer;

// The registry value that LocateFS2002 reads for the simulator folder; the tests set it in the
// fake registry.
const std::string kRegistryPath = "Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002\\Path";
// Closing sentence appended to both missing-file messages below.
const std::string kHint =
    "You can find the same one used here on http://127.0.0.1:8610/files site and do a search for AutoSave.";
// kGoodCfg passes the check even with its extra Rotate line. kOurCfg is the program's own copy and
// differs by its interval, so a kept file can be told apart from a replaced one.
const std::string kGoodCfg = "[AutoSave]\r\nAlsoSave=Flightwire\r\nAlsoInterval=10\r\nSaveOnGround=Yes\r\nRotate=3\r\n";
const std::string kOurCfg = "[AutoSave]\r\nAlsoSave=Flightwire\r\nAlsoInterval=12\r\nSaveOnGround=Yes\r\n";
// Message shown whenever the configuration has been replaced or newly installed.
const std::string kRestart =
    "If Microsoft Flight Simulator 2002 is currently running,\r\nPlease restart it so the new FLW version of "
    "AutoSave.cfg\r\ncan take effect during the FS2002 startup.";

struct InstallTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    test::MemoryFiles& files = t.p.files;

    // An absent file reads as the string <missing>, so absence can be compared like any content.
    std::string Bytes(const std::string& path) { return files.readAll(path).value_or("<missing>"); }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& d : t.p.dialogs.shown) out.push_back(d.text);
        return out;
    }
};

// Each case uses a fresh app. The stored folder D:\Stored is always overwritten from the registry,
// and a trailing backslash is dropped. An empty or absent value counts as not found: the folder
// becomes empty, one message is shown, and the window is asked to close rather than the process
// being ended.
TEST_F(InstallTest, FS2002FolderComesFromTheRegistryOnly) {
    struct Case {
        std::optional<std::string> registry;
        std::string want;
    };
    const Case cases[] = {{"C:\\Program Files\\FS2002", "C:\\Program Files\\FS2002"},
                          {"C:\\FS2002\\", "C:\\FS2002"},
                          {"", ""},
                          {std::nullopt, ""}};
    for (const auto& c : cases) {
        test::TestApp fresh;
        if (c.registry) fresh.p.registry.values[kRegistryPath] = *c.registry;
        fresh.app.install.simulatorFolder = "D:\\Stored";  // as the settings loaded it: never used instead
        const bool found = LocateFS2002(fresh.app);
        SCOPED_TRACE(c.registry.value_or("<none>"));
        EXPECT_EQ(fresh.app.install.simulatorFolder, c.want);
        EXPECT_EQ(found, !c.want.empty());
        EXPECT_EQ(fresh.p.process.closeRequested, c.want.empty());
        EXPECT_FALSE(fresh.p.process.ended);  // closing the window saves the settings first
        if (c.want.empty()) {
            ASSERT_EQ(fresh.p.dialogs.shown.size(), 1u);
            EXPECT_EQ(fresh.p.dialogs.shown[0].text,
                      "Can't locate where Microsoft Flightsimulator 2002 is installed on your computer!\r\nSorry, this "
                      "program can not continue until it can find FS2002.exe on your hard drive.");
        } else {
            EXPECT_TRUE(fresh.p.dialogs.shown.empty());
        }
    }
}

// With the module and a complete configuration already present, nothing is asked. The store
// matches names in any letter case, so Modules and MODULES are the same folder.
TEST_F(InstallTest, ModuleAlreadyInstalledAsksNothing) {
    files.put("C:\\FS2002\\Modules\\AUTOSAVE.DLL", "dll");  // any letter case
    files.put("C:\\FS2002\\AutoSave.cfg", kGoodCfg);
    InstallAutoSave(app);  // no copy in the program folder: not needed
    EXPECT_TRUE(t.p.dialogs.shown.empty());
    EXPECT_FALSE(app.closing);
}

// Both files come from the program folder C:\FLW. The module is written under the name
// C:\FS2002\MODULES\AutoSave.dll whatever case its source had. The lookup through Norm shows that
// the store normalises keys but keeps the name as written.
TEST_F(InstallTest, ModuleInstalledWhenThePilotAgrees) {
    files.put("C:\\FLW\\autosave.dll", "module bytes");
    files.put("C:\\FLW\\autosave.cfg", kOurCfg);
    files.put("C:\\FS2002\\AutoSave.cfg", kGoodCfg);
    t.p.dialogs.answers = {Answer::Yes};
    InstallAutoSave(app);

    ASSERT_EQ(t.p.dialogs.shown.size(), 1u);
    const auto& q = t.p.dialogs.shown[0];
    EXPECT_EQ(q.text,
              "Flightwire requires the use of AutoSave.DLL to automatically capture\r\nthe FS2002 data and store it in "
              "a file named Flightwire.flt in the \r\nflights\\myflts folder.  If you do not wish this to be "
              "installed, then\r\nthis program can't be used.\r\n\r\nInstall AutoSave.DLL ?");
    EXPECT_EQ(q.title, "Install the needed AutoSave.DLL?");
    EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(q.icon, platform::Icon::Question);
    EXPECT_EQ(Bytes("C:\\FS2002\\modules\\autosave.dll"), "module bytes");
    EXPECT_EQ(files.files.at(test::MemoryFiles::Norm("C:\\FS2002\\MODULES\\AutoSave.dll")).name,
              "C:\\FS2002\\MODULES\\AutoSave.dll");
    EXPECT_FALSE(app.closing);
    // Only a run that gets through both steps sets saveModuleConfigured.
    EXPECT_TRUE(app.install.saveModuleConfigured);
}

// A module write refused by a read-only folder adds a second message naming the path and the
// system's reason. Start-up is not stopped: app.closing stays false.
TEST_F(InstallTest, AModuleThatCannotBeWrittenIsNamedWithTheReason) {
    files.put("C:\\FLW\\autosave.dll", "module bytes");
    files.put("C:\\FS2002\\AutoSave.cfg", kGoodCfg);
    files.readOnlyFolders = {"C:\\FS2002\\MODULES"};
    t.p.dialogs.answers = {Answer::Yes};
    InstallAutoSave(app);
    ASSERT_EQ(t.p.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.p.dialogs.shown[1].text,
              "Flightwire could not write the file\r\nC:\\FS2002\\MODULES\\AutoSave.dll\r\nbecause: Permission "
              "denied\r\n\r\nPlease make sure the FS2002 folder can be written to, then start Flightwire again.");
    EXPECT_FALSE(app.closing);
}

// Answering No ends the process outright, not through a close request. No file is read, so the
// configuration check never runs.
TEST_F(InstallTest, RefusingTheModuleEndsAtOnce) {
    files.put("C:\\FLW\\autosave.dll", "module bytes");
    t.p.dialogs.answers = {Answer::No};
    InstallAutoSave(app);
    EXPECT_TRUE(t.p.process.ended);
    EXPECT_FALSE(t.p.process.closeRequested);  // nothing saved
    EXPECT_EQ(t.p.dialogs.shown.size(), 1u);
    EXPECT_FALSE(files.exists("C:\\FS2002\\modules\\autosave.dll"));
    EXPECT_TRUE(files.reads.empty());  // the configuration is not looked at
}

// Agreeing when the program folder has no module to copy shows the missing-module message and ends
// the process.
TEST_F(InstallTest, NoModuleToInstallEnds) {
    t.p.dialogs.answers = {Answer::Yes};
    InstallAutoSave(app);
    ASSERT_EQ(t.p.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.p.dialogs.shown[1].text,
              "Ooops... the default AutoSave.DLL is missing from\r\nC:\\FLW so the program can not be used until "
              "AutoSave.dll is installed.\r\n" +
                  kHint);
    EXPECT_TRUE(t.p.process.ended);
}

// Message for a configuration copy refused because the simulator folder is read-only.
const std::string kCopyFailed =
    "Flightwire could not write the file\r\nC:\\FS2002\\AutoSave.cfg\r\nbecause: Permission denied\r\n\r\n"
    "Please make sure the FS2002 folder can be written to, then start Flightwire again.";

// Each case starts a fresh app that already has the module, so only the configuration step varies.
// A replaced or installed file always receives kOurCfg and is followed by the restart message.
// Without a program copy the run ends and the old bytes stay. A failed copy leaves the old bytes
// and goes on.
TEST_F(InstallTest, ConfigurationOutcomes) {
    struct Case {
        const char* name;
        std::optional<std::string> installed;  // the simulator's AutoSave.cfg
        bool programCopy;
        bool readOnly;
        std::string wantBytes;
        std::vector<std::string> wantMessages;
        bool wantEnded;
    };
    const std::string noGround = "AlsoSave=Flightwire\r\nAlsoInterval=10\r\nSaveOnGround=No\r\n";
    // The check compares the texts exactly, so keys and value in lower case count as incomplete.
    const std::string lowerCase = "alsosave=flightwire\r\nAlsoInterval=10\r\nSaveOnGround=Yes\r\n";
    const std::string missingCopy =
        "Ooops... the FLW version of AutoSave.cfg is missing from\r\nC:\\FLW so the program can not be used until "
        "AutoSave.cfg is installed.\r\n" +
        kHint;
    const Case cases[] = {
        {"complete: kept", kGoodCfg, true, false, kGoodCfg, {}, false},
        {"complete without a copy: kept", kGoodCfg, false, false, kGoodCfg, {}, false},
        {"incomplete: replaced", noGround, true, false, kOurCfg, {kRestart}, false},
        {"other letter case: replaced", lowerCase, true, false, kOurCfg, {kRestart}, false},
        {"missing: installed", std::nullopt, true, false, kOurCfg, {kRestart}, false},
        {"incomplete, no copy: ends", noGround, false, false, noGround, {missingCopy}, true},
        {"missing, no copy: ends", std::nullopt, false, false, "<missing>", {missingCopy}, true},
        {"copy fails: goes on, says which file and why", noGround, true, true, noGround, {kCopyFailed}, false},
    };
    for (const auto& c : cases) {
        test::TestApp fresh;
        auto& fs = fresh.p.files;
        fs.put("C:\\FS2002\\MODULES\\AutoSave.dll", "dll");
        if (c.installed) fs.put("C:\\FS2002\\AutoSave.cfg", *c.installed);
        if (c.programCopy) fs.put("C:\\FLW\\AutoSave.cfg", kOurCfg);
        if (c.readOnly) fs.readOnlyFolders.push_back("C:\\FS2002");
        InstallAutoSave(fresh.app);
        SCOPED_TRACE(c.name);
        // Reading back under a lower-case name works because the store ignores letter case.
        EXPECT_EQ(fs.readAll("C:\\FS2002\\autosave.cfg").value_or("<missing>"), c.wantBytes);
        std::vector<std::string> messages;
        for (const auto& d : fresh.p.dialogs.shown) messages.push_back(d.text);
        EXPECT_EQ(messages, c.wantMessages);
        EXPECT_EQ(fresh.p.process.ended, c.wantEnded);
    }
}

// CheckAutoSavecfg reads the file line by line, yielding once per line (three here), and rebuilds
// txtAutoSavecfg with CR LF after each line. Unlike the flight-file loader, a lone LF also ends a
// line here.
TEST_F(InstallTest, ConfigurationTextIsCollectedLineByLine) {
    files.put("C:\\FS2002\\AutoSave.cfg", "AlsoSave=Flightwire\nAlsoInterval=5\rSaveOnGround=Yes");
    const int yields = t.p.time.yields;
    EXPECT_TRUE(CheckAutoSavecfg(app));
    EXPECT_EQ(app.wt.txtAutoSavecfg, "AlsoSave=Flightwire\r\nAlsoInterval=5\r\nSaveOnGround=Yes\r\n");
    EXPECT_EQ(t.p.time.yields - yields, 3);

    // Each text must be there; none stands in for another.
    for (const char* cfg : {"AlsoInterval=5\r\nSaveOnGround=Yes\r\n", "AlsoSave=Flightwire\r\nSaveOnGround=Yes\r\n",
                            "AlsoSave=Flightwire\r\nAlsoInterval=5\r\nSaveOnGround=yes\r\n"}) {
        // Each variant drops one required line or changes the case of a value, and each must fail
        // on its own.
        files.put("C:\\FS2002\\AutoSave.cfg", cfg);
        EXPECT_FALSE(CheckAutoSavecfg(app)) << cfg;
    }
    // A missing file gives false rather than an error.
    files.remove("C:\\FS2002\\AutoSave.cfg");
    EXPECT_FALSE(CheckAutoSavecfg(app));
}

}  // namespace
}  // namespace fw::startup
