#pragma once
// A running monitor on test doubles: timers wired, a report interval, a flight type chosen, the
// server accepting reports, and a flight file whose clock moves with the virtual time.
#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "flight_fixture.h"
#include "monitor/tick.h"

namespace fw::test {

inline const std::string kReportPrefix = "http://sv.test/applet/dr.asp";
inline const std::string kAccepted = "<html><body>[No Errors- data entered successfully]</body></html>";
inline const std::string kIntervalPage = "http://sv.test/Admin/flw.asp";

struct MonitorTest : ::testing::Test {
    TestApp t;
    App& app = t.app;
    FlightFile flt;
    FlightPlan pln;
    int latSeconds = 0;  // a flying aircraft moves north-west by a second every tick

    void SetUp() override {
        monitor::WireTimers(app);
        t.p.tickTimer.setInterval(12000);
        t.p.intervalTimer.setInterval(60000);
        app.schedule.sendIntervalMin = 5;
        app.schedule.serverVersion = "2.00";
        app.schedule.serverReached = true;
        app.layout.mainWindowLoaded = true;
        app.preferences.specialAtc = "NONE";
        app.ctl("chkSounds").value = 1;
        app.ctl("optFltType", 0).value = 0;
        app.ctl("optFltType", 2).value = 1;  // scheduled flight, tag "SCH"
        app.ctl("txtUSERNAME").text = "demo";
        app.ctl("txtPSWRD").text = "pw";
        app.pilot.pilotNumber = 1234;
        // The remembered airports of this flight, as Start restores them: no new flight on the first tick.
        app.flightTime.lastDeparture = "KSEA";
        app.flightTime.lastDestination = "KPDX";
        t.p.files.put("C:\\FLW\\beep.wav", "RIFF");
        t.p.reports.reply(kReportPrefix, {kAccepted});
        t.p.webPages.reply(kIntervalPage, {"SENDINT: 5</font> VERSION: 2.00</td>"});
    }

    // In cruise: airborne, moving, simulator ATC on.
    void Fly() {
        flt.onGround = "False";
        flt.agl = "9500.000000";
        flt.altitude = "+010000.000000";
        flt.zvel = "400.000000";
        flt.acState = "ACSTATE_ENROUTE";
        flt.numTaxiRoute = "";
    }

    // The simulator's clock follows the virtual clock; a flying aircraft moves on.
    void WriteFlightFile() {
        const DateTime now = t.p.time.now();
        flt.hours = text::Format(now.hour(), "00");
        flt.minutes = text::Format(now.minute(), "00");
        flt.seconds = text::Format(now.second(), "00");
        if (flt.onGround == "False") {
            latSeconds = (latSeconds + 1) % 60;
            flt.lat = "N047\xB0 25' " + text::Format(latSeconds, "00") + ".00\"";
            flt.lon = "W122\xB0 18' " + text::Format(latSeconds, "00") + ".00\"";
        }
        Install(t, flt, pln);
    }

    // Lets `seconds` pass, rewrites the flight file and runs one tick.
    void Tick(int seconds = 12) {
        t.p.time.ms += seconds * 1000LL;
        WriteFlightFile();
        monitor::RunMonitoringTick(app);
    }

    int ReportsSent() const {
        int n = 0;
        for (const auto& r : t.p.reports.requests) n += text::StartsWith(r, kReportPrefix) ? 1 : 0;
        return n;
    }
    const std::string& Info() { return app.ctl("txtPilotInfo").text; }
    Control& Line(int i) { return app.ctl("lblfd", i); }
};

}  // namespace fw::test
