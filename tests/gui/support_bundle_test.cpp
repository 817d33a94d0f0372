// The support bundle: an archive that tar reads, without the pilot's password anywhere.
#include "gui/support_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "record/gz.h"
#include "temp_dir.h"

namespace fw::app {
namespace {

namespace fs = std::filesystem;

// Gives the file's bytes, or an empty string when ReadFileBytes has no value, so a file that is
// absent compares equal to "".
std::string Read(const fs::path& p) {
    return record::ReadFileBytes(p.string()).value_or("");
}

TEST(SupportBundleTest, ThePasswordIsRemovedFromSettingsAndAddresses) {
    // Each pair is input and expected output. The key matches in any case and with spaces around
    // "=", but PSWRDHINT is left alone. An empty value still becomes "(removed)". The value ends
    // at a line end or at the "&" that starts the next "name=" pair, so "PSWRD=a&b&c=d" becomes
    // "PSWRD=(removed)&c=d".
    const std::pair<const char*, const char*> cases[] = {
        {"[Pilot]\r\nUSERNAME=demo\r\nPSWRD=s3cr&t\r\nPILNO=1234\r\n",
         "[Pilot]\r\nUSERNAME=demo\r\nPSWRD=(removed)\r\nPILNO=1234\r\n"},
        {"strLastURL=\"http://h/applet/dr.asp?USERNAME=demo&PSWRD=pw pw&PILNO=1\"\n",
         "strLastURL=\"http://h/applet/dr.asp?USERNAME=demo&PSWRD=(removed)&PILNO=1\"\n"},
        {"GET /login?user=demo&pswrd=abc", "GET /login?user=demo&pswrd=(removed)"},
        {"dr.asp?PSWRD=a&b&c=d&PILNO=1\r\nnext", "dr.asp?PSWRD=(removed)&c=d&PILNO=1\r\nnext"},
        {"pswrd = spaced\nPSWRDHINT=kept\nPswrd=", "pswrd = (removed)\nPSWRDHINT=kept\nPswrd=(removed)"},
        {"no password here", "no password here"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(WithoutPassword(in), out) << in;
}

TEST(SupportBundleTest, TarReadsTheBundleWithTheLastFlightAndNoPassword) {
    test::TempDir dir;
    dir.put("config/Flightwire.ini",
            "[Pilot]\nUSERNAME=demo\nPSWRD=hunter2\n[Options]\nstrLastURL=http://h/dr.asp?PSWRD=hunter2&ALT=350\n");
    dir.put("program/logbook/20261212-0900/0001.FLT", "older flight");
    dir.put("program/logbook/20261213-0800/0001.FLT", "[SimVars.0]\r\nLatitude=N33\r\n");
    dir.put("program/logbook/20261213-0800/0002.FLT", std::string(3000, 'x'));  // more than one block
    // The recorder compressing the flight: a half-written ".gz.part" beside the raw file stays out.
    dir.put("program/logbook/20261213-0800/files/flights.raw", "raw pack");
    dir.put("program/logbook/20261213-0800/files/flights.raw.gz.part", "half a gzip");
    // The later write time marks 20261213-0800 as the last flight. Only its files are expected in
    // the bundle, and the older folder's 0001.FLT is not.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(dir.path() / "program/logbook/20261212-0900", now - std::chrono::hours(24));
    fs::last_write_time(dir.path() / "program/logbook/20261213-0800", now);
    // The output folder has to exist already; the last test shows that a missing one throws.
    fs::create_directories(dir.path() / "out");

    SupportInfo info;
    info.about = "Flightwire 2.00\n";
    info.configuration = "server_base=http://127.0.0.1:8610\n";
    info.settingsFile = dir.str() + "/config/Flightwire.ini";
    info.recordingsRoot = dir.str() + "/program/logbook";
    info.messages = {"flightwire: no sound device", "sent http://h/dr.asp?PSWRD=hunter2"};
    const std::string name = "flightwire-support-20261213-081500";
    // The final argument is a time_t that is stamped on the archive's members, as checked at the
    // end of this test.
    const std::string path = SaveSupportBundle(info, dir.str() + "/out", name, 1'800'000'000);
    EXPECT_EQ(path, dir.str() + "/out/" + name + ".tar.gz");

    const std::string list = dir.str() + "/list";
    // tar lists the archive into a file and then extracts it under out. An exit status of 0 means
    // tar read the gzip stream and every member.
    ASSERT_EQ(
        std::system(
            ("tar -tzf '" + path + "' > '" + list + "' && tar -xzf '" + path + "' -C '" + dir.str() + "/out'").c_str()),
        0);
    // The members come in a fixed order: about, configuration, settings, messages, then the last
    // flight's files. The ".gz.part" file is not among them.
    EXPECT_EQ(Read(list), name + "/about.txt\n" + name + "/flightwire.conf\n" + name + "/Flightwire.ini\n" + name +
                              "/messages.log\n" + name + "/last-flight/20261213-0800/0001.FLT\n" + name +
                              "/last-flight/20261213-0800/0002.FLT\n" + name +
                              "/last-flight/20261213-0800/files/flights.raw\n");
    const fs::path out = dir.path() / "out" / name;
    EXPECT_EQ(Read(out / "about.txt"), info.about);
    EXPECT_EQ(Read(out / "flightwire.conf"), info.configuration);
    EXPECT_EQ(Read(out / "Flightwire.ini"),
              "[Pilot]\nUSERNAME=demo\nPSWRD=(removed)\n[Options]\n"
              "strLastURL=http://h/dr.asp?PSWRD=(removed)&ALT=350\n");
    // Each message becomes one line ending in "\n", with the same password removal applied as for
    // the settings.
    EXPECT_EQ(Read(out / "messages.log"), "flightwire: no sound device\nsent http://h/dr.asp?PSWRD=(removed)\n");
    EXPECT_EQ(Read(out / "last-flight/20261213-0800/0001.FLT"), "[SimVars.0]\r\nLatitude=N33\r\n");
    EXPECT_EQ(Read(out / "last-flight/20261213-0800/0002.FLT"), std::string(3000, 'x'));
    // The member's time is compared through from_sys, because file_time_type's clock may differ
    // from system_clock.
    EXPECT_EQ(fs::last_write_time(out / "about.txt"),
              fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(1'800'000'000)));
}

// A settings file or recordings folder that does not exist is simply left out. The three other
// members are still written, no ".part" file stays behind, and a target folder that does not exist
// raises runtime_error.
TEST(SupportBundleTest, WithoutSettingsOrRecordingsTheRestIsSavedAndAFolderThatCannotBeWrittenIsReported) {
    test::TempDir dir;
    SupportInfo info;
    info.about = "Flightwire 2.00\n";
    info.settingsFile = dir.str() + "/missing.ini";
    info.recordingsRoot = dir.str() + "/no-recordings";
    const std::string path = SaveSupportBundle(info, dir.str(), "bundle", 0);
    ASSERT_EQ(std::system(("tar -tzf '" + path + "' > '" + dir.str() + "/list'").c_str()), 0);
    EXPECT_EQ(Read(dir.path() / "list"), "bundle/about.txt\nbundle/flightwire.conf\nbundle/messages.log\n");
    EXPECT_FALSE(fs::exists(path + ".part"));
    EXPECT_THROW(SaveSupportBundle(info, dir.str() + "/missing-folder", "bundle", 0), std::runtime_error);
}

}  // namespace
}  // namespace fw::app
