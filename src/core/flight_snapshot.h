#pragma once
// What the monitoring tick reads from the flight file: the aircraft's position, motion and
// switches, the simulator's clock, and the ATC's view of the flight. The snapshot step of the
// monitor writes both records (the flight plan step the waypoints); the report, the cabin and the
// display read them. Integer widths follow the arithmetic: 16 bits where a value is rounded to
// a 16-bit integer and overflows beyond it.
#include <cstdint>
#include <string>

namespace fw {

struct FlightSnapshot {
    // Cleared at every tick before the flight file is read.
    std::string flightType;  // the selected option's tag ("BID ..." and "TREK ..." with the bid)
    std::int32_t altitudeFt = 0;
    std::int16_t headingDeg = 0;  // magnetic, rounded
    std::int16_t groundSpeedKt = 0;
    std::string origin;       // departure airport ("N/A" without a flight plan)
    std::string destination;  // destination airport ("N/A" without a flight plan)
    std::int16_t simRate = 0;
    bool slewing = false;
    bool paused = false;  // the simulator's pause switch, or its clock standing still
    float engineHours = 0;
    std::int16_t lastWaypointIndex = 0;  // the GPS plan's waypoint count less one
    std::int16_t nextWaypointIndex = 0;
    std::string nextWaypoint;   // the next waypoint's identifier, labelled by its kind
    std::string latitudeText;   // as the file has it, apostrophes as full stops ("N47* 27.51' ...")
    std::string longitudeText;  // the same for the longitude
    std::string aircraftTitle;
    bool engineRunning = false;
    bool autopilotOn = false;
    std::string simTime;  // "HH:MM" of the simulator's clock, "N/A" when absent

    // Kept from tick to tick.
    double latitudeDeg = 0, longitudeDeg = 0;          // north and east positive
    double lastLatitudeDeg = 0, lastLongitudeDeg = 0;  // where the magnetic heading was last looked up
    double trueHeadingDeg = 0, lastTrueHeadingDeg = 0, magneticHeadingDeg = 0;
    std::string simClock, lastSimClock;  // "HH:MM:SS"; a clock standing still means a paused simulator
    std::int32_t ticksClockStill = 0;    // ticks the simulator's clock has not moved
    bool noNewData = false;              // the flight file did not change since the last tick
};

// The simulator's air traffic control as the flight file shows it.
struct Atc {
    // Cleared at every tick before the flight file is read.
    bool underControl = false;  // the report's "under ATC" flag
    std::string callsign;       // the controlling agent's callsign, "N/A" when none
    std::int32_t clearedAltitudeFt = 0;
    std::string agentType;
    float frequencyMHz = 0;
    std::string clearance;
    std::string state;  // the aircraft's ATC state without its "ACSTATE_" prefix

    // Kept from tick to tick.
    std::string lastState;
};

}  // namespace fw
