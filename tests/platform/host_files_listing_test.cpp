// How often the host's files list a folder: a write that replaces a file (the waiting report in the
// settings folder, every reporting tick) looks for its target's name once, not once more for the
// temporary file beside it. The folder listings are counted by standing in for the C library's
// opendir and fdopendir in this program.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>

#include "platform/host/host_files.h"
#include "temp_dir.h"

namespace {
std::atomic<int> gListings{0};
}

extern "C" DIR* opendir(const char* name) {
    using Real = DIR* (*)(const char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "opendir"));
    ++gListings;
    return real(name);
}

extern "C" DIR* fdopendir(int fd) {
    using Real = DIR* (*)(int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fdopendir"));
    ++gListings;
    return real(fd);
}

namespace fw::platform {
namespace {

TEST(HostFilesListings, AReplacingWriteListsTheFolderOnceForANewFileAndNotForAnExistingOne) {
    test::TempDir dir;
    dir.put("Flightwire/Flightwire.ini", "[Pilot]\r\n");
    HostFiles files;
    const std::string folder = dir.str() + "/Flightwire";
    // The listing that finds a name spelt in another case works: one is there to be found.
    ASSERT_TRUE(files.writeReplacing(folder + "\\FLIGHTWIRE.INI", "[Pilot]\r\nUSERNAME=demo\r\n"));
    EXPECT_EQ(dir.read("Flightwire/Flightwire.ini"), "[Pilot]\r\nUSERNAME=demo\r\n");

    gListings = 0;
    ASSERT_TRUE(files.writeReplacing(folder + "\\PendingReport.txt", "http://h/applet/dr.asp?AA=1\r\n"));
    EXPECT_EQ(gListings.load(), 1);  // the target's name looked for among the folder's
    gListings = 0;
    ASSERT_TRUE(files.writeReplacing(folder + "\\PendingReport.txt", "http://h/applet/dr.asp?AA=2\r\n"));
    EXPECT_EQ(gListings.load(), 0);  // there, as spelt
    EXPECT_EQ(dir.read("Flightwire/PendingReport.txt"), "http://h/applet/dr.asp?AA=2\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Flightwire/PendingReport.txt.part"));
}

}  // namespace
}  // namespace fw::platform
