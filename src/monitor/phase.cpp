#include "monitor/phase.h"

#include <initializer_list>
#include <string_view>

#include "cabin/signs.h"

namespace fw::monitor {

namespace {

bool OneOf(const std::string& s, std::initializer_list<std::string_view> names) {
    for (const auto n : names)
        if (s == n) return true;
    return false;
}

// Arrival side: the cabin has been told about the descent or later. First rule that applies.
void ArrivalSide(Atc& atc, const Cabin& cabin, const FlightSnapshot& snapshot, const FlightPlan& plan,
                 const TickData& tick, bool seatbeltsOff, std::int16_t& phase) {
    const std::string& s = atc.state;
    const double nt = tick.taxiRouteLength.value_or(0);
    const double agl = tick.agl;
    const double alt = snapshot.altitudeFt;
    const double clr = atc.clearedAltitudeFt;
    const double cr = cabin.cruiseAltitudeFt;
    const int last = cabin.lastInflightSound;
    const bool vfr = plan.routeType == "VFR";

    if (alt > cr - 1000 && clr == cr) {
        phase = 5;  // climbing back to cruise
    } else if (agl < 10000 && cr > 10000 && last == 7) {
        phase = 8;
    } else if ((clr < 10000 && cr > 10000 && last == 7) || (s == "TOWER_CONTACT" && vfr) ||
               (s == "TOWER_CONTACT" && last == 7) || (s == "ARRIVAL_VECTOR" && last == 7)) {
        phase = 8;
    } else if ((s == "ARRIVAL_CLEARED" && last == 7) || (s == "TOWER_LANDING" && last == 7) ||
               (s != "TAXIING_IN" && agl < 10000 && cr > 10000 && last == 7)) {
        phase = 8;
    } else if (s != "TAXIING_IN" && agl < 0.35 * cr && last == 7) {
        phase = 8;
    } else if (s == "REQUEST_TAXI_CLEARANCE_IN" || s == "TOWER_HANDOFF_GROUND" || (nt > 0 && s == "TAXIING_IN")) {
        phase = 9;
    } else if (nt == 0 && s == "TAXIING_IN") {
        phase = 10;
        // The report shows the cabin's state once the taxi route has ended.
        atc.state = seatbeltsOff ? "UNLOADING PASSENGERS" : "AT GATE";
    }
}

// Departure side: climb and cruise, then the descent rules, which may override the cruise.
bool DepartureSide(Cabin& cabin, const Atc& atc, const FlightSnapshot& snapshot, const FlightPlan& plan,
                   const TickData& tick, std::int16_t& phase) {
    bool firstCruise = false;
    const std::string& s = atc.state;
    const double agl = tick.agl;
    const double alt = snapshot.altitudeFt;
    const double clr = atc.clearedAltitudeFt;
    const bool vfr = plan.routeType == "VFR";

    const bool departed =
        (s == "ARRIVAL" && agl >= 1001) || (s == "AGENT_HANDOFF" && agl >= 1001) || (vfr && agl >= 101);
    if (departed) {
        const double cr = cabin.cruiseAltitudeFt;
        if ((clr / 3 > alt && clr < 10000) || (alt < 10000 && clr > 9999)) {
            phase = 4;
        } else if (alt < clr - 600 && alt > 10000 && clr > 9999) {
            phase = 5;
        } else if (alt < clr - 600 && alt > clr / 2 && clr <= 9999) {
            phase = 5;
        } else if (alt > clr - 1000 && alt > cr - 1000) {
            phase = 6;
            // Monitoring that starts in cruise still hears the cruise announcement.
            if (cabin.lastInflightSound == 0) cabin.lastInflightSound = 5;
            if (cabin.cruiseAltitudeFt == 0) {
                cabin.cruiseAltitudeFt = atc.clearedAltitudeFt;
                firstCruise = true;
            }
        }
    }
    // The cruise altitude and announcement as they stand now (the cruise rule may just have set them).
    const double cr = cabin.cruiseAltitudeFt;
    const int last = cabin.lastInflightSound;
    if ((clr < cr && last == 6) || (alt < 10000 && cr > 10999) || alt < cr - 1000) phase = 7;
    if (vfr && alt < 0.75 * cr && last <= 6) phase = 7;
    return firstCruise;
}

}  // namespace

bool DecidePhase(Cabin& cabin, Atc& atc, const FlightSnapshot& snapshot, const FlightPlan& plan, const TickData& tick,
                 bool seatbeltsOff) {
    bool firstCruise = false;
    const std::string& s = atc.state;
    const double nt = tick.taxiRouteLength.value_or(0);
    const double tc = tick.taxiRoutePosition;
    const auto agl = tick.agl;
    std::int16_t phase = cabin.flightPhase;

    const auto gateOrRunway = [&](std::int16_t p) {
        phase = p;
        cabin.cruiseAltitudeFt = 0;
    };
    if (OneOf(s, {"PRETAXI_CLEARANCE", "IFR_CLEARANCE_WAIT_FOR_READBACK_GOOD", "REQUEST_TAXI_CLEARANCE_OUT_IFR",
                  "REQUEST_TAXI_CLEARANCE_OUT_VFR_ATIS"})) {
        gateOrRunway(1);
    } else if (nt > 0 && nt != tc && s == "TAXIING_OUT") {
        gateOrRunway(2);
    } else if ((nt == 0 && s == "TAXIING_OUT") || s == "HOLDING_SHORT_FOR_TAKEOFF") {
        gateOrRunway(3);
    } else if ((nt == tc && s == "TAXIING_OUT") || s == "TAKEOFF_CLEARANCE_READBACK" ||
               (s == "TOWER-DEPARTING" && agl == 0) || (s == "TOWER_DEPARTING" && agl == 0) ||
               (nt == 0 && cabin.lastInflightSound == 2)) {
        gateOrRunway(3);
    } else if (cabin.lastInflightSound > 6) {
        ArrivalSide(atc, cabin, snapshot, plan, tick, seatbeltsOff, phase);
    } else {
        firstCruise = DepartureSide(cabin, atc, snapshot, plan, tick, phase);
    }
    cabin.flightPhase = phase;
    return firstCruise;
}

namespace {

// The announcement of the phase in which monitoring starts is not played; a flight first seen at
// boarding gets fresh counters on the next tick.
void FirstPhaseBookkeeping(App& app) {
    app.flightTime.newFlight = false;
    if (app.cabin.lastInflightSound == 0 && app.cabin.flightPhase != 1)
        app.cabin.lastInflightSound = app.cabin.flightPhase;
    else if (app.cabin.lastInflightSound == 0 && app.cabin.flightPhase == 1)
        app.flightTime.newFlight = true;
}

// Two seconds in which window events are still served.
void SignWait(App& app) {
    for (int round = 0; round < 20; ++round) {
        app.yield();
        app.svc.loop.sleepMs(100);
    }
}

void AutomaticSeatbelts(App& app) {
    const std::int16_t phase = app.cabin.flightPhase;
    if (app.preferences.seatbeltMode == "Manual" || app.cabin.signsPhase == phase) return;
    const std::string& tag = app.mainWindow.picSeatbelts2.tag;
    bool toggle = false;
    if (phase <= 5)
        toggle = tag == "OFF";
    else if (phase == 6)
        toggle = tag == "ON";
    else if (phase <= 9)
        toggle = tag == "OFF";
    if (toggle) {
        cabin::picSeatbelts2_Click(app);
        SignWait(app);
    }
    app.cabin.signsPhase = phase;
}

}  // namespace

void PhaseStep(App& app, TickData& tick) {
    Step(app, [&] {
        const bool seatbeltsOff = app.mainWindow.picSeatbelts2.tag == "OFF";
        // A first cruise of the flight starts the movie afresh, with its sound.
        if (DecidePhase(app.cabin, app.atc, app.snapshot, app.plan, tick, seatbeltsOff))
            app.mainWindow.picMovie.tag.clear();
    });
    Step(app, [&] { FirstPhaseBookkeeping(app); });
    Step(app, [&] { AutomaticSeatbelts(app); });
}

}  // namespace fw::monitor
