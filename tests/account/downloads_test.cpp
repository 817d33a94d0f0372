// Required files: present files cost no request; fetched files are written; failures leave nothing.
#include "account/downloads.h"

#include <gtest/gtest.h>

#include "test_platform.h"

namespace fw::account {
namespace {

// Each missing file is requested as this base followed by its bare name, as the check on the
// second request shows.
const std::string kBase = "http://sv.test/Operations/Flightwire/Downloads/";

TEST(Downloads, ACompleteInstallationMakesNoRequest) {
    test::TestApp t;
    // Every required file is put in place, so the check finds nothing missing.
    for (const auto& f : RequiredFiles()) t.p.files.put("C:\\FLW\\" + f, "data");
    DownloadRequiredFiles(t.app);
    EXPECT_TRUE(t.p.downloads.requests.empty());
    // The startup sounds are listed in the order of the required list, whether they were found on
    // disk or just fetched.
    EXPECT_EQ(t.app.wt.lstStartups, (std::vector<std::string>{"C:\\FLW\\startup_01.mp3", "C:\\FLW\\fejh.aif",
                                                              "C:\\FLW\\air_traffic.aif", "C:\\FLW\\flyaway.wav"}));
    EXPECT_EQ(RequiredFiles().size(), 32u);
}

TEST(Downloads, MissingFilesAreFetchedAndBadRepliesLeaveNothing) {
    test::TestApp t;
    t.p.downloads.reply(kBase + "fejh.aif", {"AIFF bytes", "HTTP/1.0 200 OK\r\n"});  // any status line with 200 OK
    t.p.downloads.reply(kBase + "flyaway.wav", {"", "HTTP/1.1 200 OK\r\n"});         // empty: deleted again
    t.p.downloads.reply(kBase + "air_traffic.aif", {"<html>Not Found</html>", "HTTP/1.1 404 Not Found\r\n"});
    DownloadRequiredFiles(t.app);
    // With the folder empty, every required file costs one request, 32 in all, including those
    // whose reply is missing or bad.
    EXPECT_EQ(t.p.downloads.requests.size(), RequiredFiles().size());
    EXPECT_EQ(t.p.downloads.requests[1], kBase + "fejh.aif");
    EXPECT_EQ(t.p.files.readAll("C:\\FLW\\fejh.aif").value_or(""), "AIFF bytes");
    EXPECT_FALSE(t.p.files.exists("C:\\FLW\\flyaway.wav"));
    EXPECT_FALSE(t.p.files.exists("C:\\FLW\\air_traffic.aif"));
    // Only the startup sound that actually arrived is listed. flyaway.wav, which came back empty,
    // and air_traffic.aif, which failed, are left out.
    EXPECT_EQ(t.app.wt.lstStartups, std::vector<std::string>{"C:\\FLW\\fejh.aif"});
}

TEST(Downloads, AnInterruptedWriteNeverLeavesAFileTakenAsDone) {
    // A full disk stops the write half-way; a crash left a temporary file from an earlier run.
    test::TestApp t;
    // The full-folder entry makes any write to this path stop part way, so the 4096-byte body is
    // never written completely.
    t.p.files.fullFolders = {"C:\\FLW\\autosave.dll"};
    // A leftover ".part" file holding a truncated "RIF" must neither block the new download nor
    // survive it.
    t.p.files.put("C:\\FLW\\beep.wav.part", "RIF");
    t.p.downloads.reply(kBase + "autosave.dll", {std::string(4096, 'M')});
    t.p.downloads.reply(kBase + "beep.wav", {"RIFF....WAVE"});
    DownloadRequiredFiles(t.app);
    EXPECT_FALSE(t.p.files.exists("C:\\FLW\\autosave.dll"));
    EXPECT_FALSE(t.p.files.exists("C:\\FLW\\autosave.dll.part"));
    EXPECT_EQ(t.p.files.readAll("C:\\FLW\\beep.wav").value_or(""), "RIFF....WAVE");
    EXPECT_FALSE(t.p.files.exists("C:\\FLW\\beep.wav.part"));

    // With room again, the next start fetches the module once more.
    t.p.files.fullFolders.clear();
    DownloadRequiredFiles(t.app);
    EXPECT_EQ(t.p.files.length("C:\\FLW\\autosave.dll"), 4096);
}

TEST(Downloads, FileSizeText) {
    test::TestApp t;
    t.p.files.put("C:\\FLW\\a", std::string(512, 'x'));
    t.p.files.put("C:\\FLW\\b", std::string(1536, 'x'));
    t.p.files.put("C:\\FLW\\c", "");
    EXPECT_EQ(FileSizeText(t.app, "C:\\FLW\\a"), "512B");
    // 1536 bytes are 1536 / 1024 = 1.5 KB. A size under 1024, such as 512, stays in bytes. Both a
    // zero-length file and a missing file read "Empty".
    EXPECT_EQ(FileSizeText(t.app, "C:\\FLW\\b"), "1.5KB");
    EXPECT_EQ(FileSizeText(t.app, "C:\\FLW\\c"), "Empty");
    EXPECT_EQ(FileSizeText(t.app, "C:\\FLW\\missing"), "Empty");
}

}  // namespace
}  // namespace fw::account
