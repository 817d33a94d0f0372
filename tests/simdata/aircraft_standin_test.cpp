// Aircraft identification over the simulator folder that the save module stand-in installs, read
// through the host's files: every flown title is found in its aircraft.cfg (or, for the one in
// none, manual entry is offered), with the stand-in's airline, flight number and cruise speed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/host/host_files.h"
#include "prefix.h"
#include "simdata/aircraft.h"
#include "test_platform.h"
#include "world.h"

namespace fs = std::filesystem;
namespace sim = fw::standin::sim;

namespace fw::simdata {
namespace {

class AircraftStandin : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("fw-aircraft-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fsFolder_ = sim::Install(dir_).fsFolder.string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    std::string fsFolder_;
};

// The scripted boxes, also keeping what each input box proposed.
struct RecordingDialogs : test::ScriptedDialogs {
    std::string input(const std::string& prompt, const std::string& title, const std::string& def) override {
        proposals.push_back(def);
        return ScriptedDialogs::input(prompt, title, def);
    }
    std::vector<std::string> proposals;
};

// One identification through the host's files, the pilot saying Yes and typing the inputs.
struct Identification {
    std::string airline, fltNum;
    std::vector<test::DialogRecord> shown;
    std::vector<std::string> proposals;
};

Identification Identify(const std::string& fsFolder, const std::string& title,
                        std::deque<std::string> inputs = {"400"}) {
    test::TestPlatform p;
    platform::HostFiles files;
    RecordingDialogs dialogs;
    dialogs.inputs = std::move(inputs);
    dialogs.answers = {platform::Answer::Yes};
    platform::Services svc{p.webPages,  p.downloads,     p.interfaceSounds, p.ambientSounds, p.browser, p.settings,
                           p.registry,  files,           dialogs,           p.time,          p.time,    p.random,
                           p.tickTimer, p.intervalTimer, p.instance,        p.process,       p.shell,   p.windows};
    App app(svc, test::TestConfig());
    app.install.simulatorFolder = fsFolder;
    FindAirlineAndFlightNumber(app, title, app.identity.airline, app.identity.flightNumber);
    return {app.identity.airline, app.identity.flightNumber, dialogs.shown, dialogs.proposals};
}

TEST_F(AircraftStandin, EveryInstalledTitleIsFoundWithItsAirlineFlightAndCruiseSpeed) {
    int titles = 0;
    for (const auto& a : sim::BuiltInAircraft()) {
        for (const auto& v : a.variants) {
            if (!v.hasTitle || !v.installed) continue;
            ++titles;
            const Identification id = Identify(fsFolder_, v.title);
            SCOPED_TRACE(v.title);
            ASSERT_EQ(id.shown.size(), 2u);
            EXPECT_EQ(id.shown[0].title, "Confirm Airline and Flight#");
            EXPECT_NE(id.shown[0].text.find("\r\nAirline: " + v.airline + "\r\nFlight#: " + v.flightNumber),
                      std::string::npos);
            EXPECT_EQ(id.proposals, std::vector<std::string>{std::to_string(a.cruiseSpeedKt)});
            EXPECT_EQ(id.airline, text::UCase(v.airline));
            EXPECT_EQ(id.fltNum, v.flightNumber);
        }
    }
    EXPECT_GE(titles, 9);
}

TEST_F(AircraftStandin, ATitleInNoAircraftCfgOffersManualEntry) {
    const Identification id = Identify(fsFolder_, "Douglas DC-3 Skyvale Heritage", {"Skyvale Heritage", "1936", "160"});
    ASSERT_EQ(id.shown.size(), 4u);  // the question, airline, flight number, cruise speed
    EXPECT_EQ(id.shown[0].title, "Manually Input Airline and Flight#?");
    EXPECT_EQ(id.airline, "SKYVALE HERITAGE");
    EXPECT_EQ(id.fltNum, "1936");
}

// The host's files, counting the reads of aircraft.cfg files.
struct CountingFiles : platform::HostFiles {
    std::optional<std::string> readAll(const std::string& path) const override {
        if (text::LCase(text::Right(path, 12)) == "aircraft.cfg") ++cfgReads;
        return HostFiles::readAll(path);
    }
    mutable int cfgReads = 0;
};

TEST_F(AircraftStandin, TheSameAircraftCfgIsReadAgainOnlyWhenItsSizeOrTimeChanged) {
    test::TestPlatform p;
    CountingFiles files;
    test::ScriptedDialogs dialogs;
    platform::Services svc{p.webPages,  p.downloads,     p.interfaceSounds, p.ambientSounds, p.browser, p.settings,
                           p.registry,  files,           dialogs,           p.time,          p.time,    p.random,
                           p.tickTimer, p.intervalTimer, p.instance,        p.process,       p.shell,   p.windows};
    App app(svc, test::TestConfig());
    app.install.simulatorFolder = fsFolder_;
    const std::string title = "Boeing 737-400 Skyvale";
    auto tick = [&] {
        FindAirlineAndFlightNumber(app, title, app.identity.airline, app.identity.flightNumber);
        app.identity.lastAircraftTitle = title;
    };
    dialogs.answers = {platform::Answer::Yes};
    dialogs.inputs = {"430"};
    tick();
    ASSERT_EQ(app.identity.flightNumber, "1204");
    const int first = files.cfgReads;

    // Ticks on an unchanged file: nothing read, the same result, nothing asked.
    tick();
    tick();
    EXPECT_EQ(files.cfgReads, first);
    EXPECT_EQ(app.identity.flightNumber, "1204");
    EXPECT_EQ(app.ctl("lblAirlineNameFltNum").text, "SKYVALE   1204");
    EXPECT_EQ(dialogs.shown.size(), 2u);

    // A flight number that differs from the file's asks again, unchanged file or not.
    app.identity.flightNumber = "9";
    dialogs.answers = {platform::Answer::Yes};
    dialogs.inputs = {"430"};
    tick();
    EXPECT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(app.identity.flightNumber, "1204");
    EXPECT_EQ(files.cfgReads, first);

    // Another flight number of the same length with a later time, then a longer one with the
    // earlier time put back: each is read, and its change asks the pilot again.
    const fs::path cfg = fs::path(fsFolder_) / "Aircraft" / "B737_400" / "aircraft.cfg";
    const std::string original = sim::AircraftCfgText(sim::BuiltInAircraft()[0]);
    const auto before = fs::last_write_time(cfg);
    struct Change {
        std::string flight;
        fs::file_time_type time;
    };
    for (const Change& c : {Change{"1205", before + std::chrono::seconds(2)}, Change{"12060", before}}) {
        SCOPED_TRACE(c.flight);
        std::ofstream(cfg, std::ios::binary | std::ios::trunc)
            << text::Replace(original, "atc_flight_number=1204\r\n", "atc_flight_number=" + c.flight + "\r\n");
        fs::last_write_time(cfg, c.time);
        const int reads = files.cfgReads;
        const std::size_t asked = dialogs.shown.size();
        dialogs.answers = {platform::Answer::Yes};
        dialogs.inputs = {"430"};
        tick();
        EXPECT_EQ(files.cfgReads, reads + 1);
        ASSERT_EQ(dialogs.shown.size(), asked + 2);  // the confirmation and the cruise speed
        EXPECT_NE(dialogs.shown[asked].text.find("Flight#: " + c.flight), std::string::npos);
        EXPECT_EQ(app.identity.flightNumber, c.flight);
    }
}

}  // namespace
}  // namespace fw::simdata
