// The position report: its address key by key, the wire form, the position gate and its messages.
#include "monitor/report.h"

#include <gtest/gtest.h>

#include "monitor_fixture.h"

namespace fw::monitor {
namespace {

using test::MonitorTest;

// The three messages the position gate writes to the pilot info box. Info() is compared with them,
// so each must match the built message character for character.
constexpr const char* kNoValidData =
    "NO VALID DATA:(not paused, simrate=1, etc.) was found since last send to Skyvale.";
constexpr const char* kChecking = "Checking for valid data...";
constexpr const char* kDataGood = "DATA GOOD: Your data is being sent to Skyvale to update the FLW flightboard.";

// Holds the values that live only in the tick: height above ground, film title and the special
// programs list. BuildReport reads them alongside the app's records.
struct ReportTest : MonitorTest {
    TickData tick;

    // A snapshot in cruise, as the tick would have read it.
    void SetSnapshot() {
        app.snapshot.flightType = "SCH";
        app.snapshot.altitudeFt = 35000;
        app.snapshot.headingDeg = 7;
        app.snapshot.groundSpeedKt = 450;
        app.snapshot.origin = "KSEA";
        app.snapshot.destination = "KPDX";
        app.snapshot.simRate = 1;
        app.snapshot.slewing = false;
        app.snapshot.engineHours = 12.3f;
        app.atc.underControl = true;
        app.snapshot.lastWaypointIndex = 3;
        app.snapshot.nextWaypointIndex = 2;
        app.snapshot.latitudeText = "N047.25.53.29";
        app.snapshot.longitudeText = "W122.18.32.00";
        app.snapshot.aircraftTitle = "Boeing 737-400";
        app.snapshot.engineRunning = true;
        app.snapshot.autopilotOn = true;
        app.flightTime.validMinutes = 12.4f;
        app.atc.callsign = "Seattle Center";
        app.atc.clearedAltitudeFt = 35000;
        app.atc.agentType = "CENTER";
        app.atc.frequencyMHz = 118.75f;
        app.atc.clearance = "CRUISE";
        app.atc.state = "ENROUTE";
        app.snapshot.nextWaypoint = "BTG [VOR]";
        app.plan.routeType = "IFR";
        app.snapshot.simTime = "10:25";
        app.identity.flightNumber = "501";
        app.identity.airline = "SKYVALE";
        // 2400 s allowed less 730 s used leaves 1670 s. That is 27.83 minutes, which the report
        // shows as "Ground Time Remaining: 27.8 mins".
        app.flightTime.maxGroundSeconds = 2400;
        app.flightTime.groundSecondsUsed = 730;
        // These picture tags go into DD and DE as they stand, so the report carries ON and OFF.
        app.ctl("picSeatbelts").tag = "ON";
        app.ctl("picSmoking").tag = "OFF";
        // 33000 ft above ground keeps the near-ground exemption out of the position gate.
        // PositionGate lowers it to 100 to switch that exemption on.
        tick.agl = 33000;
        tick.movieTitle = "Casablanca";
    }
    // The report rule on the records, with what the windows show.
    Report Build() {
        // Passes each record on its own so a test can alter just one.
        // GroundTimeRemainingAndVersion uses the two-argument overload, which takes the whole app.
        return BuildReport(FrameOf(app), app.pilot, app.snapshot, app.atc, app.plan, app.identity, app.flightTime,
                           tick);
    }
    // The address as built, before any percent-encoding; the encoded form comes from
    // wireAddress().
    std::string Address() { return Build().address(); }
};

TEST_F(ReportTest, AddressKeyByKey) {
    SetSnapshot();
    // Entries flagged Y are named and joined with a comma and a space. The N entry and the empty
    // fourth entry add nothing.
    app.preferences.specialPrograms = {"Y", "N", "Y", ""};
    tick.specialPrograms = SpecialProgramsList(app);
    EXPECT_EQ(tick.specialPrograms, "FS Navigator, ActiveSky");
    // Keys run AA to AH, BA to BH, CA to CH, DA to DH and EA to ED, then the credentials come
    // last. Heading 7 is padded to 007, booleans print as True or False, and DF is the version
    // from the fixture's config.
    EXPECT_EQ(Address(),
              "http://sv.test/applet/dr.asp?AA=1234&AB=SCH&AC=35000&AD=007&AE=450&AF=KSEA&AG=KPDX&AH=1&BA=False"
              "&BB=12.3&BC=True&BD=3&BE=2&BF=N047.25.53.29&BG=W122.18.32.00&BH=Boeing 737-400&CA=True&CB=True"
              "&CC=12.4&CD=Seattle Center&CE=35000&CF=CENTER&CG=118.75&CH=CRUISE&DA=ENROUTE&DB=BTG [VOR]&DC=IFR"
              "&DD=ON&DE=OFF&DF=2.00&DG=10:25&DH=501&EA=SKYVALE&EB=Casablanca&EC=FS Navigator, ActiveSky"
              "&ED=Ground Time Remaining: 27.8 mins&USERNAME=demo&PSWRD=pw");
}

// Empty or zero values fall back to fixed texts or formats, so every key stays present.
TEST_F(ReportTest, DefaultsForUnknownValues) {
    SetSnapshot();
    app.identity.flightNumber.clear();
    app.identity.airline.clear();
    tick.movieTitle.clear();
    app.flightTime.validMinutes = 0;
    app.atc.frequencyMHz = 0;
    app.snapshot.engineHours = 0;
    app.snapshot.headingDeg = 360;
    app.ctl("txtUSERNAME").text = "  demo ";
    const std::string a = Address();
    // An empty flight number and airline read N/A. The empty film title reads None, and so does
    // the special programs list, which is never filled in this test.
    EXPECT_NE(a.find("&DH=N/A&EA=N/A&EB=None&EC=None&"), std::string::npos) << a;
    // Zeros keep different formats: minutes print as a bare 0, frequency is padded to 000.00 and
    // engine hours keep one decimal. Heading 360 is not wrapped to 000.
    EXPECT_NE(a.find("&CC=0&"), std::string::npos) << a;
    EXPECT_NE(a.find("&CG=000.00&"), std::string::npos) << a;
    EXPECT_NE(a.find("&BB=0.0&"), std::string::npos) << a;
    EXPECT_NE(a.find("&AD=360&"), std::string::npos) << a;
    // The user name is trimmed of its surrounding spaces before it goes in.
    EXPECT_NE(a.find("&USERNAME=demo&"), std::string::npos) << a;
}

// ApplyAtGateRule rewrites the ATC record before the report is built. In some states the report
// then leaves CD out entirely rather than writing N/A.
TEST_F(ReportTest, CallsignAndAtGateRules) {
    SetSnapshot();
    const struct {
        const char* callsign;
        const char* state;
        bool atcBefore;
        const char* cd;  // nullptr: no "&CD=" key
        bool atcAfter;
    } cases[] = {
        {"N/A", "UNLOADING PASSENGERS", false, "&CD=ARRIVAL&", true},
        {"N/A", "At Gate", false, "&CD=ARRIVAL&", true},
        {"N/A", "TAXIING_OUT", false, nullptr, false},
        {"Portland Ground", "AT GATE", false, "&CD=Portland Ground&", true},
        {"N/A", "TAXIING_OUT", true, nullptr, true},
    };
    // The rows show each rule. With no callsign, a gate state (matched regardless of case) or an
    // unloading state names ARRIVAL and sets ATC control. A real callsign at the gate is kept and
    // also sets control. Taxiing with no callsign drops CD and leaves the control flag as it was.
    for (const auto& c : cases) {
        app.atc.callsign = c.callsign;
        app.atc.state = c.state;
        app.atc.underControl = c.atcBefore;
        ApplyAtGateRule(app.atc);
        const std::string a = Address();
        if (c.cd)
            EXPECT_NE(a.find(c.cd), std::string::npos) << a;
        else
            EXPECT_EQ(a.find("&CD="), std::string::npos) << a;
        EXPECT_NE(a.find(std::string("&BC=") + (c.atcAfter ? "True" : "False")), std::string::npos) << a;
    }
}

// Apostrophes are replaced in every value, credentials included, so no single quote reaches the
// address.
TEST_F(ReportTest, ApostrophesBecomeFullStops) {
    SetSnapshot();
    app.snapshot.aircraftTitle = "Cessna 172 'Skyhawk'";
    app.ctl("txtPSWRD").text = "o'hare";
    const std::string a = Address();
    EXPECT_NE(a.find("&BH=Cessna 172 .Skyhawk.&"), std::string::npos) << a;
    EXPECT_TRUE(a.ends_with("&PSWRD=o.hare")) << a;
    EXPECT_EQ(a.find('\''), std::string::npos);
}

// Remaining ground time is the allowance less the time used, in minutes to one decimal. With
// nothing used, 2400 s gives 40.0.
TEST_F(ReportTest, GroundTimeRemainingAndVersion) {
    SetSnapshot();
    EXPECT_NE(Address().find("&ED=Ground Time Remaining: 27.8 mins&"), std::string::npos);
    app.flightTime.groundSecondsUsed = 0;
    EXPECT_NE(Address().find("&ED=Ground Time Remaining: 40.0 mins&"), std::string::npos);

    // A fresh app built from a config with version 1 and 5 shows DF=1.05, so the minor part is
    // padded to two digits.
    Config cfg = test::TestConfig();
    cfg.versionMajor = 1;
    cfg.versionMinor = 5;
    test::TestApp old(cfg);
    EXPECT_NE(BuildReport(old.app, tick).address().find("&DF=1.05&"), std::string::npos);
}

// The address keeps values as typed. Only wireAddress() percent-encodes, and only the values, not
// the separators.
TEST_F(ReportTest, WireAddressPercentEncodesEveryValue) {
    SetSnapshot();
    app.ctl("txtPSWRD").text = "p&ss #1%+";
    app.snapshot.aircraftTitle = "Learjet 45 & Co";
    const Report r = Build();
    // The address as built keeps the values as typed; only the wire form is encoded.
    EXPECT_TRUE(r.address().ends_with("&PSWRD=p&ss #1%+"));
    const std::string wire = r.wireAddress();
    // The prefix, the keys and the = and & separators pass through unchanged. A value with nothing
    // to encode, such as 35000, looks the same.
    EXPECT_TRUE(wire.starts_with("http://sv.test/applet/dr.asp?AA=1234&AB=SCH&AC=35000&AD=007&")) << wire;
    // A space becomes %20 and a literal & becomes %26, so the & can no longer be read as a key
    // separator.
    EXPECT_NE(wire.find("&BH=Learjet%2045%20%26%20Co&CA="), std::string::npos) << wire;
    EXPECT_NE(wire.find("&ED=Ground%20Time%20Remaining%3A%2027.8%20mins&USERNAME=demo&"), std::string::npos) << wire;
    // # becomes %23, % becomes %25 and + becomes %2B.
    EXPECT_TRUE(wire.ends_with("&PSWRD=p%26ss%20%231%25%2B")) << wire;
}

// At 33000 ft above ground a report needs both latitude and longitude changed since the last step.
// At 100 ft an unchanged position still goes out.
TEST_F(ReportTest, PositionGate) {
    SetSnapshot();
    // Same latitude, flying high: nothing is sent.
    app.schedule.lastLatitudeText = app.snapshot.latitudeText;
    // While reportCount is at its starting value, a blocked step shows only the checking message.
    // Once reports have been counted, it shows the no-valid-data message and turns the indicator
    // yellow.
    ReportStep(app, tick);
    EXPECT_EQ(Info(), kChecking);
    app.schedule.reportCount = 2;
    ReportStep(app, tick);
    EXPECT_EQ(Info(), kNoValidData);
    EXPECT_EQ(app.ctl("picDataComm").backColor, colours::Yellow);

    // Latitude moved, longitude did not: no message, no report.
    app.ctl("txtPilotInfo").text = "unchanged";
    app.schedule.lastLatitudeText = "N047.00.00.00";
    app.schedule.lastLongitudeText = app.snapshot.longitudeText;
    // The last latitude is updated even though nothing is sent, so the next step compares against
    // this position.
    ReportStep(app, tick);
    EXPECT_EQ(Info(), "unchanged");
    EXPECT_EQ(app.schedule.lastLatitudeText, app.snapshot.latitudeText);
    EXPECT_EQ(ReportsSent(), 0);
    EXPECT_EQ(app.schedule.lastAddress, "");

    // Close to the ground the position may stand still: the report goes out.
    tick.agl = 100;
    // Near the ground the same position passes. The report is sent, reportCount goes from 2 to 3,
    // and the address is remembered as lastAddress.
    ReportStep(app, tick);
    EXPECT_EQ(Info(), kDataGood);
    EXPECT_EQ(ReportsSent(), 1);
    EXPECT_EQ(app.schedule.reportCount, 3);
    EXPECT_EQ(app.schedule.lastAddress, app.schedule.reportAddress);

    // The same address again: remembered, not sent twice.
    ReportStep(app, tick);
    // An address equal to lastAddress is neither sent nor counted, and the pilot sees the
    // no-valid-data message.
    EXPECT_EQ(Info(), kNoValidData);
    EXPECT_EQ(ReportsSent(), 1);
    EXPECT_EQ(app.schedule.reportCount, 3);
}

// A validMinutes of 0 still lets the report be built, counted and remembered as lastAddress, but
// keeps it from being sent.
TEST_F(ReportTest, ReportWithoutValidMinutesIsRememberedNotSent) {
    SetSnapshot();
    // The stored last position texts start out different from the snapshot's, so the first step
    // passes the gate and sends.
    ReportStep(app, tick);
    EXPECT_EQ(app.schedule.reportCount, 1);
    EXPECT_EQ(ReportsSent(), 1);

    app.flightTime.validMinutes = 0;
    app.snapshot.latitudeText = "N047.26.00.00";
    app.snapshot.longitudeText = "W122.19.00.00";
    ReportStep(app, tick);
    EXPECT_EQ(Info(), kNoValidData);
    EXPECT_EQ(app.schedule.reportCount, 2);
    EXPECT_EQ(ReportsSent(), 1);
    EXPECT_EQ(app.schedule.lastAddress, app.schedule.reportAddress);
}

}  // namespace
}  // namespace fw::monitor
