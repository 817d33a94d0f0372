#pragma once
// A scripted flight from gate to gate along a flight plan, in virtual time, and the flight file that
// the simulator's save module would write at any moment of it.
//
//     FlightScript script(plan, seed);
//     script.advance(600);                     // ten minutes of simulator time
//     std::string flt = script.flightFile();   // Windows-1252, CR LF line ends
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo.h"
#include "plan.h"

namespace fw::standin::sim {

// The stages of the script, numbered as the flight phases that the client derives from them.
enum class Stage {
    Boarding = 1,      // at the gate, clearance and taxi request
    TaxiOut = 2,       // along the taxi route
    Takeoff = 3,       // holding short, take-off clearance, roll and the first hundreds of feet
    InitialClimb = 4,  // departure controller, below 10000 ft (half the cruise altitude for low cruises)
    Climb = 5,         // up to 600 ft below the cleared altitude
    Cruise = 6,        // top of climb and cruise
    Descent = 7,       // cleared lower, down to where the approach begins
    Approach = 8,      // approach, landing and roll-out
    TaxiIn = 9,        // runway exit, taxi clearance, taxi route to the gate
    AtGate = 10,       // parked, engines off a minute later
};
const char* StageName(Stage s);
// "3" or "takeoff" (any letter case); nothing when neither.
std::optional<Stage> StageFromText(std::string_view text);

// What the pilot can switch while the save module runs.
struct Controls {
    bool pause = false;        // nothing moves, the clock stands, Pause=True
    bool slew = false;         // Slew Active=True; the flight goes on
    bool freezeClock = false;  // the clock in the file stands still while the flight goes on
    int simRate = 1;           // simulation rate: the flight and the clock run this much faster
};

// Everything the flight file says at one moment.
struct FlightState {
    Stage stage = Stage::Boarding;
    std::string acState;  // without "ACSTATE_"
    std::string takeoffSequence, landingSequence, clearance;
    LatLon pos;
    double distanceNm = 0;  // along the route from the departure airport
    double altFt = 0, aglFt = 0, headingTrue = 0, groundSpeedKt = 0, verticalSpeedFpm = 0;
    bool onGround = true;
    int numTaxiRoute = 0, taxiRouteCurrent = 0;
    long altCleared = 0;
    int nextWp = 1;
    std::string agentType, agentCallsign;
    double agentFreqMHz = 0;
    bool autopilot = false, enginesRunning = false;
    double engineHours = 0;
    int clockHours = 0, clockMinutes = 0, clockSeconds = 0;
};

struct ScriptOptions {
    std::string aircraftTitle;  // empty: the plan's usual aircraft, or a built-in one by route type
    int cruiseSpeedKt = 0;      // 0: the aircraft's
};

class FlightScript {
public:
    FlightScript(FlightPlan plan, std::uint32_t seed, ScriptOptions opts = {});

    // Moves the flight on by seconds of the pilot's time (the simulation rate multiplies them; a pause
    // holds everything).
    void advance(double seconds);
    // The same at a time scale (simulated seconds per real second), slowed within any stage that would
    // otherwise pass in less than minStageSeconds of real time, so that a reader polling at a fixed
    // interval still sees every stage.
    void advanceCompressed(double realSeconds, double timeScale, double minStageSeconds);
    void setControls(const Controls& c) { controls_ = c; }
    const Controls& controls() const { return controls_; }
    // Puts the flight at the start of a stage; the clock moves with it.
    void jumpTo(Stage s);

    FlightState state() const;
    std::string flightFile() const;

    Stage stage() const { return state().stage; }
    double flightSeconds() const { return t_; }
    double stageStart(Stage s) const;
    // Scripted length of a stage in seconds (AtGate: endless).
    double stageDuration(Stage s) const;
    bool arrived() const { return t_ >= stageStart(Stage::AtGate); }
    const FlightPlan& plan() const { return plan_; }
    const std::string& aircraftTitle() const { return aircraft_; }
    double routeDistanceNm() const { return cum_.back(); }
    int taxiOutLegs() const { return taxiOutLegs_; }
    int taxiInLegs() const { return taxiInLegs_; }

private:
    enum class Agent { Clearance, Ground, Tower, Departure, Center, Approach };
    enum class Taxi { None, Out, OutDone, In };
    enum class Cleared { None, Cruise, Descent, Approach };
    struct Segment {
        Stage stage = Stage::Boarding;
        std::string acState;
        double duration = 0;
        double v0 = 0, v1 = 0;      // ground speed, knots
        double alt0 = 0, alt1 = 0;  // feet above sea level
        bool onGround = true;
        Agent agent = Agent::Ground;
        bool destSide = false;
        Taxi taxi = Taxi::None;
        Cleared cleared = Cleared::None;
        std::string takeoffSeq = "TAKEOFF_SEQUENCE_NONE";
        std::string clearance;
        bool landingSeq = false;
        bool autopilot = false;
        double t0 = 0, d0 = 0;
        double distance() const { return (v0 + v1) / 2 * duration / 3600.0; }
    };

    void build();
    const Segment& segmentAt(double t) const;
    LatLon positionAt(double d, double* heading) const;
    double groundElevation(double d) const;
    long clearedAltitude(Cleared c) const;

    FlightPlan plan_;
    std::string aircraft_;
    int cruiseSpeed_ = 0;
    bool ifr_ = true;
    bool jet_ = true;
    int taxiOutLegs_ = 0, taxiInLegs_ = 0;
    double clockStart_ = 0;  // seconds of the day
    std::vector<LatLon> points_;
    std::vector<double> cum_;  // distance of each waypoint from the departure, nm
    std::vector<Segment> segs_;
    double t_ = 0;      // scripted time since boarding began
    double clock_ = 0;  // simulator clock, seconds since clockStart_
    Controls controls_;
};

}  // namespace fw::standin::sim
