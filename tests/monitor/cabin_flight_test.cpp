// Scripted flights from gate to gate, written by the save module stand-in and read by the real
// monitoring tick every 12 seconds with in-flight sounds on: the phases come out in order, every
// announcement plays once, the cruise hums and the movie play where they belong.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cabin_fixture.h"
#include "flight_script.h"
#include "monitor_fixture.h"
#include "plan.h"
#include "world.h"

namespace fw::monitor {
namespace {

namespace sim = fw::standin::sim;

struct CabinFlight : test::MonitorTest {
    std::vector<int> phases;  // each phase as it was first seen
    std::string seen;         // the same with the script's stage, for messages
    long cruiseAlt = 0;
    std::function<void()> afterTick;  // looks at the state after every tick

    void SetUp() override {
        MonitorTest::SetUp();
        app.ctl("chkInfltSounds").value = 1;
        app.preferences.inflightSounds.assign(11, "Y");
        app.preferences.seatbeltMode = "Auto";
        app.movie.reportsUntilMovie = 999;     // as Start leaves it
        app.flightTime.lastDeparture.clear();  // a new flight
        app.flightTime.lastDestination.clear();
        test::InstallCabinSounds(t);
        app.ctl("picMovie").visible = false;  // no movie showing when the window opens
        app.ctl("lblMovieTrailer").visible = false;
    }

    // Flies the route gate to gate, one tick every 12 seconds, until a few ticks at the gate.
    void FlyRoute(const char* name, double timeScale, double minStageSeconds) {
        const sim::RouteDef* route = sim::FindRoute(name);
        ASSERT_NE(route, nullptr);
        const auto plan = sim::PlanFromRoute(*route);
        ASSERT_TRUE(plan.has_value());
        cruiseAlt = plan->cruiseAltFt;
        sim::FlightScript script(*plan, 3);
        t.p.files.put(test::kPlanFolder + plan->name + ".PLN", sim::PlanText(*plan));
        int ticksAtGate = 0;
        for (int i = 0; i < 5000 && ticksAtGate < 5; ++i) {
            t.p.time.ms += 12000;
            script.advanceCompressed(12, timeScale, minStageSeconds);
            t.p.files.put(test::kFltPath, script.flightFile());
            RunMonitoringTick(app);
            if (afterTick) afterTick();
            const int phase = app.cabin.flightPhase;
            if (phase == 10) ++ticksAtGate;
            if (phases.empty() || phases.back() != phase) {
                phases.push_back(phase);
                seen += std::to_string(phase) + "(" + sim::StageName(script.stage()) + ") ";
            }
        }
    }

    std::vector<std::string> Background(const std::string& containing) const {
        return test::PlayedNames(t.p.ambientSounds, containing);
    }
};

struct FlightCase {
    const char* route;
    double timeScale;        // simulated seconds per real second
    double minStageSeconds;  // no stage passes in fewer real seconds
    const char* hum;         // cruise hum expected once; nullptr: none
};

class CabinFlightTest : public CabinFlight, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(CabinFlightTest, PhasesInOrderAndEachAnnouncementOnce) {
    const FlightCase& c = GetParam();
    FlyRoute(c.route, c.timeScale, c.minStageSeconds);
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << seen;
    EXPECT_EQ(test::PlayedNames(t.p.interfaceSounds, "flw_"),
              (std::vector<std::string>{"flw_01_loading.wav", "flw_02_safety.wav", "flw_03_preptakeoff.wav",
                                        "flw_04_airborne.wav", "flw_05_climbing.wav", "flw_06_fltlevel.wav",
                                        "flw_07_approach.wav", "flw_08_preplanding.wav", "flw_09_taxi2gate.wav",
                                        "flw_10_prep4gate.wav"}));
    EXPECT_EQ(app.cabin.cruiseAltitudeFt, cruiseAlt);
    // The automatic sign is still on at the gate, so the passengers are not yet unloading.
    EXPECT_EQ(app.ctl("picSeatbelts2").tag, "ON");
    EXPECT_EQ(app.atc.state, "AT GATE");
    const auto hums = Background("hum_at_fl");
    if (c.hum == nullptr)
        EXPECT_TRUE(hums.empty());
    else
        EXPECT_EQ(hums, (std::vector<std::string>{c.hum}));
    EXPECT_TRUE(Background("movie").empty());  // too short for a movie
}

INSTANTIATE_TEST_SUITE_P(Routes, CabinFlightTest,
                         ::testing::Values(FlightCase{"KSEA to KPDX", 1, 60, nullptr},
                                           // From a time scale of about 4 a visual flight's descent
                                           // passes the band read as a climb between two ticks.
                                           FlightCase{"KBFI to KOLM", 8, 36, nullptr},
                                           FlightCase{"KLAX to KDEN", 4, 60, "hum_at_fl370_pilotguns.wav"},
                                           FlightCase{"KLAX to KPHX", 4, 60, "hum_at_fl_conair.wav"}),
                         [](const auto& info) {
                             std::string n;
                             for (const char ch : std::string(info.param.route))
                                 if (ch != ' ') n += ch;
                             return n;
                         });

TEST_F(CabinFlight, ALongFlightShowsTheMovieOnceForTwoHoursOfCruise) {
    // 3 h 35 min by the time-and-distance page: 3.78 hours with the allowance, so the movie waits
    // five reports into the cruise.
    t.p.webPages.reply("http://td.test/Time-Distance.asp", {"<b>Trip Time:</b> 3:35 (includes 30 mins)"});
    int ticksShown = 0;
    afterTick = [&] { ticksShown += app.ctl("picMovie").visible ? 1 : 0; };
    FlyRoute("KSEA to KJFK", 1, 60);
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << seen;
    EXPECT_FLOAT_EQ(app.identity.estimatedFlightHours, 3.78f);
    EXPECT_EQ(Background("movie_opening"), (std::vector<std::string>{"movie_opening.mp3"}));
    EXPECT_EQ(Background("applause"), (std::vector<std::string>{"applause.wav"}));
    EXPECT_TRUE(app.movie.over);
    EXPECT_EQ(app.movie.reportsUntilMovie, 666);
    EXPECT_FALSE(app.ctl("picMovie").visible);
    EXPECT_NEAR(ticksShown, 120 * 5, 5);  // two hours of 12-second ticks
}

}  // namespace
}  // namespace fw::monitor
