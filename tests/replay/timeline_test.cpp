// Hand-written timelines played by the replay tool against the server stand-in on loopback: the
// facts of each tick as the pilot saw them.
#include "record/timeline.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "flight_script.h"
#include "prefix.h"
#include "replay/replay.h"
#include "server.h"
#include "world.h"

namespace fw::replay {
namespace {

namespace fs = std::filesystem;
namespace sim = fw::standin::sim;

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// One fact of the output, its fields split at the tabs (unescaped).
using Fact = std::vector<std::string>;
std::vector<Fact> Parse(const std::string& out) {
    std::vector<Fact> facts;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        Fact f;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            f.push_back(record::Unescape(line.substr(from, tab - from)));
        f.push_back(record::Unescape(line.substr(from)));
        facts.push_back(f);
    }
    return facts;
}
std::vector<Fact> Of(const std::vector<Fact>& facts, const std::string& kind) {
    std::vector<Fact> out;
    for (const auto& f : facts)
        if (f.at(0) == kind) out.push_back(f);
    return out;
}
// LINE facts of one tick: caption by line number, with the style.
std::map<int, std::pair<std::string, std::string>> Lines(const std::vector<Fact>& facts, int tick) {
    std::map<int, std::pair<std::string, std::string>> m;
    for (const auto& f : Of(facts, "LINE"))
        if (std::stoi(f.at(1)) == tick) m[std::stoi(f.at(2))] = {f.at(4), f.at(3)};
    return m;
}

struct TimelineFixture : ::testing::Test {
    fs::path dir;
    sim::InstallResult installed;
    std::optional<sim::FlightPlan> plan;
    std::unique_ptr<standin::StandinServer> server;
    int port = 0;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("flw-timeline-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        installed = sim::Install(dir / "wine");
        plan = sim::PlanFromRoute(*sim::FindRoute("KSEA to KPDX"));
        standin::ServerOptions so;
        so.port = 0;
        so.site.dataDir = dir / "server";
        so.site.sendIntervalMinutes = 1;
        server = std::make_unique<standin::StandinServer>(so);
        port = server->start();
        settings("2");
        // The program folder's sounds, stubs the replay prints but cannot measure (they last to the
        // tick's last seen line, and these timelines have none).
        for (const char* wav : {"click.wav", "atdisc.wav", "beep.wav"})
            Write(installed.fsFolder.parent_path() / wav, "RIFF");
    }
    void TearDown() override {
        server->stop();
        fs::remove_all(dir);
    }
    void settings(const std::string& flightType, const std::string& inflightSounds = "N") {
        Write(dir / "tl" / "pilot.ini", "[Pilot]\nUSERNAME=demo\nPSWRD=demo\nPILNO=1234\n[Options]\noptFltType=" +
                                            flightType + "\nSounds-Inflight=" + inflightSounds + "\n");
    }
    // The start of a timeline: settings, plan folder p, Start with f0 at 10:00:00.
    static std::string Start() {
        return "2026-12-12T10:00:00 settings pilot.ini\n"
               "2026-12-12T10:00:00 plans p\n"
               "2026-12-12T10:00:00 flight f0.flt\n"
               "2026-12-12T10:00:00 click cmdStart\n"
               "2026-12-12T10:00:00 answer Yes\n";
    }
    // Ticks on flight files first..last, every 12 s from 10:00:00 (the first at first * 12 s).
    static std::string Ticks(int first, int last) {
        std::string tl;
        for (int i = first; i <= last; ++i) {
            char t[32];
            std::snprintf(t, sizeof t, "2026-12-12T10:%02d:%02d", (i * 12) / 60, (i * 12) % 60);
            tl += std::string(t) + " flight f" + std::to_string(i) + ".flt\n" + t + " tick\n";
        }
        return tl;
    }
    // Flight files of the script from a stage on, every `step` seconds, named f0, f1...
    void flights(sim::Stage stage, int count, double step) {
        sim::FlightScript script(*plan, 3);
        script.jumpTo(stage);
        for (int i = 0; i < count; ++i) {
            script.advance(step);
            Write(dir / "tl" / ("f" + std::to_string(i) + ".flt"), script.flightFile());
        }
    }
    void plans(const std::string& folder, const std::string& text) {
        Write(dir / "tl" / folder / (plan->name + ".PLN"), text);
    }
    std::vector<Fact> play(const std::string& timeline, int expectCode = 0) {
        Write(dir / "tl" / "timeline.txt", timeline);
        Options o;
        std::ostringstream err;
        EXPECT_TRUE(ParseOptions({"--timeline", (dir / "tl").string(), "--fs2002", installed.fsFolder.string(),
                                  "--server", "http://127.0.0.1:" + std::to_string(port)},
                                 o, err))
            << err.str();
        std::ostringstream out;
        EXPECT_EQ(fw::replay::Run(o, out), expectCode) << out.str();
        output = out.str();
        return Parse(output);
    }
    std::string output;
};

// Ticks at irregular times: 5, 24, 40 and 36 s apart, then the clock set back 20 s. A gap over
// three intervals, or backwards, counts as one interval (12 s).
TEST_F(TimelineFixture, IrregularGapsAndAClockSetBackTickAtTheirTimes) {
    flights(sim::Stage::Cruise, 10, 12);
    plans("p", sim::PlanText(*plan));
    // Four regular ticks (reports begin), one more, then gaps of 5, 24, 40 and 36 s and 20 s back.
    const auto facts = play(Start() + Ticks(1, 4) +
                            "2026-12-12T10:00:53 flight f5.flt\n"
                            "2026-12-12T10:00:53 tick\n"
                            "2026-12-12T10:01:17 flight f6.flt\n"
                            "2026-12-12T10:01:17 tick\n"
                            "2026-12-12T10:01:57 flight f7.flt\n"
                            "2026-12-12T10:01:57 tick\n"
                            "2026-12-12T10:02:33 flight f8.flt\n"
                            "2026-12-12T10:02:33 tick\n"
                            "2026-12-12T10:02:13 flight f9.flt\n"
                            "2026-12-12T10:02:13 tick\n");
    const auto ticks = Of(facts, "TICK");
    ASSERT_EQ(ticks.size(), 10u) << output;
    const char* starts[] = {"10:00:00", "10:00:12", "10:00:24", "10:00:36", "10:00:48",
                            "10:00:53", "10:01:17", "10:01:57", "10:02:33", "10:02:13"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ticks[i].at(2), std::string("2026-12-12T") + starts[i]);
    auto first = Lines(facts, 1);
    EXPECT_EQ(first[3], std::make_pair(std::string("Orig: KSEA"), std::string("green")));
    EXPECT_EQ(first[9], std::make_pair(std::string("Dest: KPDX"), std::string("green")));
    EXPECT_EQ(first[4], std::make_pair(std::string("Slew: N"), std::string("green")));
    EXPECT_EQ(first[11].first, "Interval: 1");
    // Valid time from the tick after the first report on: 0, then 5, 24, 12 (40 s is over three intervals),
    // 36, 12 (backwards); and 2 for each report that fell due.
    const auto end = Of(facts, "END");
    ASSERT_EQ(end.size(), 1u);
    const int reportsDue = static_cast<int>(Of(facts, "BUILT").size());
    EXPECT_EQ(reportsDue, 2);
    EXPECT_EQ(end[0].at(3), std::to_string(5 + 24 + 12 + 36 + 12 + 2 * reportsDue)) << output;
}

// No plan at first, then one, then a changed one: the lines follow the plan folder.
TEST_F(TimelineFixture, APlanAppearsAndChangesMidFlight) {
    flights(sim::Stage::Climb, 3, 12);
    plans("p1", sim::PlanText(*plan));
    std::string changed = sim::PlanText(*plan);
    for (std::size_t at; (at = changed.find("KPDX")) != std::string::npos;) changed.replace(at, 4, "KSFO");
    plans("p2", changed);
    fs::create_directories(dir / "tl" / "none");
    const auto facts = play(
        "2026-12-12T10:00:00 settings pilot.ini\n"
        "2026-12-12T10:00:00 plans none\n"
        "2026-12-12T10:00:00 flight f0.flt\n"
        "2026-12-12T10:00:00 click cmdStart\n"
        "2026-12-12T10:00:12 plans p1\n"

        "2026-12-12T10:00:12 flight f1.flt\n"
        "2026-12-12T10:00:12 tick\n"
        "2026-12-12T10:00:12 answer Yes\n"
        "2026-12-12T10:00:24 plans p2\n"
        "2026-12-12T10:00:24 flight f2.flt\n"
        "2026-12-12T10:00:24 tick\n");
    ASSERT_EQ(Of(facts, "TICK").size(), 3u) << output;
    auto t1 = Lines(facts, 1), t2 = Lines(facts, 2), t3 = Lines(facts, 3);
    EXPECT_EQ(t1[3], std::make_pair(std::string("Orig: ?"), std::string("attention")));
    EXPECT_EQ(t1[9], std::make_pair(std::string("Dest: ?"), std::string("attention")));
    EXPECT_EQ(Of(facts, "INFO")[0].at(2),
              "Can't determine flight plan (.PLN) being used for flight, but will keep rechecking for it.");
    EXPECT_EQ(t2[3].first, "Orig: KSEA");
    EXPECT_EQ(t2[9], std::make_pair(std::string("Dest: KPDX"), std::string("green")));
    EXPECT_EQ(t3[9].first, "Dest: KSFO") << output;
}

// Start's first tick reads the flight file and the plans a few seconds after the click (a slow
// log-in) and asks its box: the lines after the click are met during it. A recording writes them at
// the click's time plus what Start waited; one made before that wrote them at the clock's time, and
// what such a recording saw before Start first waited is taken as seen at once. Written by hand
// with a later time, a line waits for Start to wait that long.
TEST_F(TimelineFixture, LinesAfterStartAreMetByItsFirstTick) {
    flights(sim::Stage::TaxiOut, 2, 12);
    plans("p", sim::PlanText(*plan));
    const std::string ticks = "2026-12-12T10:00:12 flight f1.flt\n2026-12-12T10:00:12 tick\n";
    struct Case {
        const char* name;
        std::string timeline;
        const char* orig;
    } cases[] = {
        {"as recorded", std::string(record::kRecordingHeader) +
                            "2026-12-12T10:00:00 settings pilot.ini\n"
                            "2026-12-12T10:00:00 click cmdStart\n"
                            "2026-12-12T10:00:00 flight f0.flt\n"
                            "2026-12-12T10:00:00 plans p\n"
                            "2026-12-12T10:00:05 answer Yes\n" + ticks,
         "Orig: KSEA"},
        {"recorded before", std::string(record::kEarlyRecordingHeader) +
                                "2026-12-12T10:00:00 settings pilot.ini\n"
                                "2026-12-12T10:00:00 click cmdStart\n"
                                "2026-12-12T10:00:02 flight f0.flt\n"
                                "2026-12-12T10:00:02 plans p\n"
                                "2026-12-12T10:00:05 answer Yes\n" + ticks,
         "Orig: KSEA"},
        {"by hand", "2026-12-12T10:00:00 settings pilot.ini\n"
                    "2026-12-12T10:00:00 click cmdStart\n"
                    "2026-12-12T10:00:02 flight f0.flt\n"
                    "2026-12-12T10:00:02 plans p\n" + ticks + "2026-12-12T10:00:12 answer Yes\n",
         "Orig: ?"},
    };
    for (const auto& c : cases) {
        const auto facts = play(c.timeline);
        ASSERT_EQ(Of(facts, "TICK").size(), 2u) << c.name << "\n" << output;
        EXPECT_EQ(Lines(facts, 1)[3].first, c.orig) << c.name << "\n" << output;
        EXPECT_EQ(Lines(facts, 2)[3].first, "Orig: KSEA") << c.name << "\n" << output;
        if (std::string(c.orig) == "Orig: KSEA") {
            // The box was Start's, answered as the pilot did.
            const auto boxes = Of(facts, "MESSAGE");
            ASSERT_FALSE(boxes.empty()) << c.name;
            EXPECT_EQ(boxes[0].at(3), "Confirm Airline and Flight#");
            EXPECT_EQ(boxes[0].at(2), "Yes");
            const auto first = std::find_if(facts.begin(), facts.end(),
                                            [](const Fact& f) { return f.at(0) == "TICK" && f.at(1) == "2"; });
            EXPECT_TRUE(std::find_if(facts.begin(), first, [](const Fact& f) { return f.at(0) == "MESSAGE"; }) !=
                        first)
                << c.name;
        }
    }
}

// A click on the seat-belt sign between two ticks, and an address built at every tick even when
// it did not change; the pilot-info text keeps its CR LF as an escape.
TEST_F(TimelineFixture, ASeatBeltClickHappensAtItsMoment) {
    settings("2", "Y");
    flights(sim::Stage::Cruise, 6, 12);
    plans("p", sim::PlanText(*plan));
    const auto facts = play(Start() + Ticks(1, 4) + "2026-12-12T10:00:55 click picSeatbelts2\n" + Ticks(5, 5) +
                            "2026-12-12T10:01:12 tick\n");
    const auto clicks = Of(facts, "CLICK");
    ASSERT_EQ(clicks.size(), 2u) << output;
    EXPECT_EQ(clicks[1].at(1), "2026-12-12T10:00:55");
    EXPECT_EQ(clicks[1].at(2), "picSeatbelts2");
    // The click comes after the fifth tick's facts and before the sixth tick.
    std::size_t clickAt = 0, tick6At = 0;
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (facts[i].at(0) == "CLICK" && facts[i].at(2) == "picSeatbelts2") clickAt = i;
        if (facts[i].at(0) == "TICK" && facts[i].at(1) == "6") tick6At = i;
    }
    EXPECT_LT(clickAt, tick6At);
    bool chime = false;
    for (std::size_t i = clickAt; i < tick6At; ++i) chime = chime || facts[i].at(0) == "SOUND";
    EXPECT_TRUE(chime) << output;
}

// A WAV file that plays ms milliseconds: 8000 bytes a second (8 kHz, mono, 8 bits).
std::string Wav(int ms) {
    auto le = [](std::uint32_t v, int n) {
        std::string b;
        for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
        return b;
    };
    const std::uint32_t data = static_cast<std::uint32_t>(ms) * 8;
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
           le(1, 2) + le(8, 2) + "data" + le(data, 4) + std::string(data, '\x80');
}

// The program waits while a cabin announcement plays (rounds of 200 ms, eleven at most), then
// counts the valid time up to its clock: the replay's clock moves as long as the sound lasts, by
// its file or else by the end of the tick the recording saw. At the gate, then a last tick taxiing
// plays the safety announcement.
TEST_F(TimelineFixture, ACabinAnnouncementHoldsTheTickAsLongAsItPlays) {
    settings("2", "Y");
    flights(sim::Stage::Boarding, 6, 12);
    sim::FlightScript taxi(*plan, 3);
    taxi.jumpTo(sim::Stage::TaxiOut);
    taxi.advance(30);
    Write(dir / "tl" / "taxi.flt", taxi.flightFile());
    plans("p", sim::PlanText(*plan));
    const fs::path safety = installed.fsFolder.parent_path() / "flw_02_safety.wav";
    const std::string lastTick = "2026-12-12T10:01:12 flight taxi.flt\n2026-12-12T10:01:12 tick\n";
    struct Case {
        const char* what;
        int soundMs;  // 0: no file in the program folder
        const char* seen;
        int extraValid;
    };
    const Case cases[] = {
        {"no file, nothing seen: not waited for", 0, "", 0},
        {"a file of 1.5 s: eight rounds", 1500, "", 1},
        {"a file of 5 s: eleven rounds", 5000, "", 2},
        {"no file, the tick seen ending 2 s on", 0, "2026-12-12T10:01:14 seen tick phase=2\n", 2},
    };
    int silent = -1;
    for (const Case& c : cases) {
        fs::remove(safety);
        if (c.soundMs) Write(safety, Wav(c.soundMs));
        const auto facts = play(Start() + Ticks(1, 5) + lastTick + c.seen);
        const auto end = Of(facts, "END");
        ASSERT_EQ(end.size(), 1u) << c.what << output;
        bool announced = false;
        for (const auto& f : Of(facts, "SOUND")) announced = announced || f.at(3) == safety.string();
        EXPECT_TRUE(announced) << c.what << output;
        if (silent < 0) silent = std::stoi(end[0].at(3));
        EXPECT_GT(silent, 0) << output;
        EXPECT_EQ(std::stoi(end[0].at(3)), silent + c.extraValid) << c.what << output;
    }
}

// A BID flight: the two... three open bids come from the server at start-up; the second is chosen.
TEST_F(TimelineFixture, ABidFlightStartsWithTheOpenBidsOfTheServer) {
    settings("0");
    flights(sim::Stage::Cruise, 6, 12);
    plans("p", sim::PlanText(*plan));
    const auto facts = play("2026-12-12T10:00:00 select cmbOpenBids 1\n" + Start() + Ticks(1, 5));
    const auto bids = Of(facts, "BID");
    ASSERT_GE(bids.size(), 2u) << output;
    EXPECT_EQ(bids[1].at(1), "SV0233 EGLL-LFPG");
    EXPECT_EQ(output.find("unable to find any open bids"), std::string::npos) << output;
    ASSERT_EQ(Of(facts, "TICK").size(), 6u) << output;
    const auto built = Of(facts, "BUILT");
    ASSERT_FALSE(built.empty());
    EXPECT_NE(built.back().at(2).find("BID SV0233 EGLL-LFPG"), std::string::npos) << built.back().at(2);
}

// The server goes down before a report falls due and comes back 30 s later: the report is not
// answered, the pilot is alarmed, and the retry after the 20-second waits is accepted.
TEST_F(TimelineFixture, AServiceGoesDownAndComesBack) {
    flights(sim::Stage::Cruise, 15, 12);
    plans("p", sim::PlanText(*plan));
    // The report of the ninth tick (10:01:36) falls due while the server is down; it is back at 10:02:10.
    const auto facts = play(Start() + Ticks(1, 7) + "2026-12-12T10:01:30 down server\n" + Ticks(8, 10) +
                            "2026-12-12T10:02:10 up server\n" + Ticks(11, 14));
    const auto sent = Of(facts, "SENT");
    ASSERT_GE(sent.size(), 3u) << output;
    EXPECT_EQ(sent[0].at(2), "no answer") << output;
    // The retries 20 s apart in the same tick: no answer until the server is back.
    std::size_t i = 1;
    while (i < sent.size() && sent[i].at(2) == "no answer") ++i;
    ASSERT_LT(i, sent.size());
    EXPECT_EQ(sent[i].at(2), "accepted") << output;
    EXPECT_EQ(sent[i].at(1), sent[0].at(1));
    bool alarm = false;
    for (const auto& m : Of(facts, "MESSAGE")) alarm = alarm || m.at(4).find("E R R O R") == 0;
    EXPECT_TRUE(alarm) << output;
    int accepted = 0;
    for (const auto& f : sent) accepted += f.at(2) == "accepted";
    EXPECT_EQ(server->site().reports().count(), accepted);
    // The ticks that fell due while tick 9 waited were skipped, as the program skips them.
    EXPECT_EQ(Of(facts, "SKIPPED").size(), 3u) << output;
}

// The pilot ticks a special program in the settings window during the flight: the reports built
// after the change name it, the ones before do not.
TEST_F(TimelineFixture, ASettingChangedMidFlightTakesEffectAtItsMoment) {
    flights(sim::Stage::Cruise, 10, 12);
    plans("p", sim::PlanText(*plan));
    Write(dir / "tl" / "changed.ini",
          "[Pilot]\nUSERNAME=demo\nPSWRD=demo\nPILNO=1234\n[Options]\noptFltType=2\n"
          "Sounds-Inflight=N\n[Settings]\nSpecialProg1=Y\n");
    const auto facts = play(Start() + Ticks(1, 3) + "2026-12-12T10:00:40 settings changed.ini\n" + Ticks(4, 9));
    ASSERT_EQ(Of(facts, "TICK").size(), 10u) << output;
    const auto changes = Of(facts, "SETTINGS");
    ASSERT_EQ(changes.size(), 1u) << output;
    EXPECT_EQ(changes[0].at(1), "2026-12-12T10:00:40");
    int before = 0, after = 0;
    for (const auto& built : Of(facts, "BUILT")) {
        const bool changed = std::stoi(built.at(1)) > 4;  // tick 4 started at 10:00:36
        (changed ? after : before)++;
        EXPECT_NE(built.at(2).find(changed ? "&EC=Radar Contact&" : "&EC=None&"), std::string::npos) << built.at(2);
    }
    EXPECT_GT(before, 0) << output;
    EXPECT_GT(after, 0) << output;
}

TEST(Timeline, BadLinesAreNamed) {
    std::vector<std::string> errors;
    const auto events = record::ParseTimeline(
        "2026-12-12T10:00:00 tick\nnonsense\n2026-12-12T10:00:01 fly f.flt\n2026-12-12T10:00:02 answer a\\r\\nb\n",
        errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("line 2"), std::string::npos);
    EXPECT_NE(errors[1].find("unknown event \"fly\""), std::string::npos);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].arg, "a\r\nb");
    EXPECT_EQ(record::EventLine(events[1]), "2026-12-12T10:00:02 answer a\\r\\nb");
}

}  // namespace
}  // namespace fw::replay
