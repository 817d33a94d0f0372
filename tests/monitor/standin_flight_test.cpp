// The snapshot read from the save module stand-in's flight file at every stage of a scripted flight:
// the reader and the stand-in's writer must agree on every key and end marker.
#include <gtest/gtest.h>

#include <cmath>

#include "common/text.h"
#include "flight_fixture.h"
#include "flight_script.h"
#include "monitor/flightplan.h"
#include "monitor/snapshot.h"
#include "simdata/loading.h"
#include "world.h"

namespace fw::monitor {
namespace {

namespace sim = fw::standin::sim;

// Names a route by the text that sim::FindRoute looks up; the test stops at once if the route is
// not found.
struct StandinCase {
    const char* route;
};

class StandinFlightTest : public ::testing::TestWithParam<StandinCase> {};

TEST_P(StandinFlightTest, SnapshotMatchesTheScriptAtEveryStage) {
    const sim::RouteDef* route = sim::FindRoute(GetParam().route);
    ASSERT_NE(route, nullptr);
    const auto plan = sim::PlanFromRoute(*route);
    ASSERT_TRUE(plan.has_value());
    sim::FlightScript script(*plan, 7);

    test::TestApp t;
    App& app = t.app;
    app.preferences.specialAtc = "NONE";
    // Puts the plan's text in the plan folder under the plan's name plus ".PLN", which is where
    // PickUpFlightPlan looks for it on each stage.
    t.p.files.put(test::kPlanFolder + plan->name + ".PLN", sim::PlanText(*plan));

    // Walks every stage from Boarding to AtGate inclusive by integer. This relies on the enum's
    // values being contiguous in that order.
    for (int s = static_cast<int>(sim::Stage::Boarding); s <= static_cast<int>(sim::Stage::AtGate); ++s) {
        const auto stage = static_cast<sim::Stage>(s);
        script.jumpTo(stage);
        // Moves into each stage by half its duration, but at most 60 seconds. For example, a 40 s
        // stage is advanced 20 s and a 300 s stage 60 s.
        script.advance(std::min(60.0, script.stageDuration(stage) / 2));
        const sim::FlightState fs = script.state();
        // The flight file is rewritten before each read, so every stage's snapshot comes from that
        // stage's own file.
        t.p.files.put(test::kFltPath, script.flightFile());

        // The steps run in the monitor's order: plan pick-up, flight file load, snapshot reset,
        // then a read into a fresh TickData. The reset keeps values from the previous stage out of
        // this one.
        ASSERT_TRUE(PickUpFlightPlan(app)) << sim::StageName(stage);
        simdata::LoadFlightFile(app);
        ResetSnapshot(app);
        TickData tick;
        ReadSnapshot(app, tick);
        SCOPED_TRACE(sim::StageName(stage));

        EXPECT_EQ(app.snapshot.origin, plan->departure());
        EXPECT_EQ(app.snapshot.destination, plan->destination());
        EXPECT_TRUE(app.plan.routeType == "IFR" || app.plan.routeType == "VFR") << app.plan.routeType;
        EXPECT_EQ(tick.onGroundInFile, fs.onGround);
        // Altitude is compared only when the script gives a positive altitude.
        if (fs.altFt > 0) {
            EXPECT_NEAR(app.snapshot.altitudeFt, fs.altFt, 1.0);
        }
        EXPECT_NEAR(tick.agl, fs.aglFt, 1.0);
        // The ground speed divisors are the flight board's calibration, within 2% of the true knot.
        EXPECT_NEAR(app.snapshot.groundSpeedKt, fs.groundSpeedKt, 1 + 0.025 * fs.groundSpeedKt);
        // The tolerance is one arc-second (1/3600 degree) plus 1e-4 degrees for rounding in the
        // written text.
        EXPECT_NEAR(app.snapshot.latitudeDeg, fs.pos.lat, 1.0 / 3600 + 1e-4);
        EXPECT_NEAR(app.snapshot.longitudeDeg, fs.pos.lon, 1.0 / 3600 + 1e-4);
        // A takeoff clearance request is expected to read as holding short, and an empty script
        // state as "N/A". Any other state must come through unchanged.
        const std::string expectedState = fs.takeoffSequence == "TAKEOFF_SEQUENCE_REQUEST_CLEARANCE"
                                              ? std::string("HOLDING_SHORT_FOR_TAKEOFF")
                                              : (fs.acState.empty() ? std::string("N/A") : fs.acState);
        EXPECT_EQ(app.atc.state, expectedState);
        // The clock is expected as two-digit hours and minutes; 9 and 5 give "09:05".
        EXPECT_EQ(app.snapshot.simTime, text::Format(fs.clockHours, "00") + ":" + text::Format(fs.clockMinutes, "00"));
        EXPECT_FALSE(app.snapshot.paused);
        EXPECT_EQ(app.snapshot.simRate, 1);
        // Taxi route length and position are checked only when the script has a taxi route.
        if (fs.numTaxiRoute > 0) {
            ASSERT_TRUE(tick.taxiRouteLength.has_value());
            EXPECT_DOUBLE_EQ(*tick.taxiRouteLength, fs.numTaxiRoute);
            EXPECT_EQ(tick.taxiRoutePosition, fs.taxiRouteCurrent);
        }
        // The cleared altitude is compared only on IFR plans.
        if (app.plan.routeType == "IFR") {
            EXPECT_EQ(app.atc.clearedAltitudeFt, fs.altCleared);
        }
        EXPECT_NE(app.snapshot.nextWaypoint, "");
    }
}

// Each route runs as its own test instance, through every stage.
INSTANTIATE_TEST_SUITE_P(Routes, StandinFlightTest,
                         ::testing::Values(StandinCase{"KSEA to KPDX"}, StandinCase{"KBFI to KOLM"}));

}  // namespace
}  // namespace fw::monitor
