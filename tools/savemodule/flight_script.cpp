/*
 * Scripts a whole flight along a flight plan as a timeline of segments, each with a linear change
 * of speed and altitude, and writes the moment under the script clock as a saved-flight text. The
 * constructor fixes the flight rules, aircraft, cruise speed, seeded taxi leg counts, start time
 * and cumulative route distances, then build lays out everything from boarding to an endless
 * at-gate segment and sizes the cruise to fit the route. advance and advanceCompressed move t_ and
 * clock_; state interpolates the segment at t_, and flightFile renders that state with its ATC and
 * GPS sections.
 */
#include "flight_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "world.h"

namespace fw::standin::sim {
namespace {

// build aims the touchdown this far before the end of the route.
constexpr double kTouchdownBeforeDestNm = 0.6;
// Marks the final at-gate segment; build stops timing there, and state, stageDuration and
// advanceCompressed test for it with isinf.
constexpr double kEndless = std::numeric_limits<double>::infinity();

// Climb and descent rates (feet per minute) and speeds (knots) of the two kinds of aircraft.
struct Performance {
    double climbLow, climbHigh, descent;
    // The aggregates below fill these fields in declaration order, so reordering them would swap
    // rates or speeds.
    double vRotate, vClimbLow, vClimbHigh, vDescent, vArrival, vApproach, vFinal, vRollOut;
};
constexpr Performance kJet{2500, 2000, 2500, 150, 250, 290, 280, 210, 180, 140, 25};
constexpr Performance kPiston{700, 600, 500, 60, 75, 85, 110, 100, 85, 65, 15};

// Indexed by stage number minus one, so the Stage values must run from 1 to 10 in this order.
const char* const kStageNames[] = {"boarding", "taxi-out", "takeoff",  "initial-climb", "climb",
                                   "cruise",   "descent",  "approach", "taxi-in",       "at-gate"};

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Always signed and zero-padded to ten characters: 1500 gives +001500.00 and -20.5 gives
// -000020.50.
std::string AltitudeText(double ft) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+010.2f", ft);
    return buf;
}

const char* Flag(bool b) {
    return b ? "True" : "False";
}

// fmod keeps the sign of its first argument, so negatives need the extra turn: -30 gives 330 and
// 370 gives 10.
double Norm360(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// The number goes into the fifth field of each Waypoint line of the flight file; any other letter
// gives 0.
int KindNumber(char kind) {
    switch (kind) {
        case 'A':
            return 1;
        case 'I':
            return 2;
        case 'V':
            return 3;
        case 'N':
            return 4;
        case 'U':
            return 8;
        default:
            return 0;
    }
}

}  // namespace

// Expects a stage numbered 1 to 10.
const char* StageName(Stage s) {
    return kStageNames[static_cast<int>(s) - 1];
}

// Matching ignores case and accepts either the stage number or its name: "Cruise" and "6" both
// give stage 6, while anything else, padded text included, gives nullopt.
std::optional<Stage> StageFromText(std::string_view text) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 1; i <= 10; ++i) {
        if (lower == std::to_string(i) || lower == kStageNames[i - 1]) return static_cast<Stage>(i);
    }
    return std::nullopt;
}

FlightScript::FlightScript(FlightPlan plan, std::uint32_t seed, ScriptOptions opts) : plan_(std::move(plan)) {
    std::string type;
    for (char c : plan_.type) type += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Only the type VFR, in any case, counts as a visual flight; every other type, empty included,
    // is treated as instrument.
    ifr_ = type != "VFR";
    if (plan_.cruiseAltFt <= 0) plan_.cruiseAltFt = ifr_ ? 24000 : 4500;
    aircraft_ = opts.aircraftTitle;
    if (aircraft_.empty()) {
        const RouteDef* r = FindRoute(plan_.name);
        // An explicit title wins, then the route's own aircraft, then a default that depends on
        // the flight rules.
        aircraft_ = r ? r->aircraftTitle : (ifr_ ? "Boeing 737-400 Skyvale" : "Cessna Skyhawk 172SP Skyvale Trainer");
    }
    cruiseSpeed_ = opts.cruiseSpeedKt > 0 ? opts.cruiseSpeedKt : CruiseSpeedOf(aircraft_).value_or(ifr_ ? 430 : 122);
    // Jet or piston is chosen by speed alone, so a fast visual flight uses jet performance.
    jet_ = cruiseSpeed_ >= 200;

    // The same seed always gives the same taxi leg counts and starting clock.
    std::mt19937 rng(seed);
    taxiOutLegs_ = 8 + static_cast<int>(rng() % 7);
    taxiInLegs_ = 4 + static_cast<int>(rng() % 6);
    // Starts between 06:00 and 19:55 in five-minute steps: a draw of 3 for the hour and 4 for the
    // step gives (6+3)*3600 + 4*300 = 33600 s, which is 09:20.
    clockStart_ = static_cast<double>((6 + rng() % 14) * 3600 + (rng() % 12) * 300);

    for (const auto& w : plan_.waypoints) points_.push_back(w.pos);
    // cum_[i] is the distance in nm from the first waypoint to waypoint i along the route.
    cum_.push_back(0);
    for (std::size_t i = 1; i < points_.size(); ++i)
        cum_.push_back(cum_.back() + DistanceNm(points_[i - 1], points_[i]));
    build();
}

// The descent altitude is rounded down to a thousand and the approach altitude up to a hundred:
// with a 500 ft destination and a 24000 ft cruise, Descent gives floor(10500/1000)*1000 = 10000
// and Approach gives 3500.
long FlightScript::clearedAltitude(Cleared c) const {
    const double e2 = plan_.waypoints.back().altFt;
    switch (c) {
        case Cleared::Cruise:
            return plan_.cruiseAltFt;
        // Held at or above 10000 ft until the approach begins, where the client's descent ends.
        case Cleared::Descent:
            return static_cast<long>(std::floor((e2 + std::max(10000.0, 0.35 * plan_.cruiseAltFt)) / 1000) * 1000);
        case Cleared::Approach:
            return static_cast<long>(std::ceil((e2 + 3000) / 100) * 100);
        case Cleared::None:
            break;
    }
    return 0;
}

void FlightScript::build() {
    const Performance& p = jet_ ? kJet : kPiston;
    const double e1 = plan_.waypoints.front().altFt, e2 = plan_.waypoints.back().altFt;
    const double ca = static_cast<double>(plan_.cruiseAltFt), vc = cruiseSpeed_;
    const Cleared cruiseClr = ifr_ ? Cleared::Cruise : Cleared::None;  // the visual flight has no clearance

    // Appends a segment and returns it so the caller can set the remaining fields; the code fills
    // each segment before it appends the next.
    auto seg = [this](Stage st, const char* ac, double dur, double v0, double v1, double a0, double a1, bool ground,
                      Agent ag, bool dest) -> Segment& {
        Segment& s = segs_.emplace_back();
        s.stage = st;
        s.acState = ac;
        s.duration = dur;
        s.v0 = v0;
        s.v1 = v1;
        s.alt0 = a0;
        s.alt1 = a1;
        s.onGround = ground;
        s.agent = ag;
        s.destSide = dest;
        return s;
    };
    // A climb (stages up to the cruise) or a descent from the altitude reached so far to a target,
    // never overshooting back: a target already passed makes a segment that lasts no time.
    double cur = e1;
    auto vert = [&seg, &cur](Stage st, const char* ac, double target, double fpm, double v0, double v1, Agent ag,
                             bool dest) -> Segment& {
        // Relies on the Stage order: stages up to Cruise only climb and later ones only descend.
        // For example, cur 500, target 2000 at 2500 fpm gives 1500/2500*60 = 36 s.
        const double a1 = st <= Stage::Cruise ? std::max(cur, target) : std::min(cur, target);
        const double a0 = cur;
        cur = a1;
        return seg(st, ac, std::fabs(a1 - a0) / fpm * 60.0, v0, v1, a0, a1, false, ag, dest);
    };

    // At the gate.
    seg(Stage::Boarding, "PRETAXI_CLEARANCE", 240, 0, 0, e1, e1, true, ifr_ ? Agent::Clearance : Agent::Ground, false);
    // Only the instrument flight waits for its clearance readback.
    if (ifr_) {
        auto& s = seg(Stage::Boarding, "IFR_CLEARANCE_WAIT_FOR_READBACK_GOOD", 120, 0, 0, e1, e1, true,
                      Agent::Clearance, false);
        s.clearance = "CLEARANCE_IFR";
        s.cleared = cruiseClr;
    }
    {
        auto& s = seg(Stage::Boarding, ifr_ ? "REQUEST_TAXI_CLEARANCE_OUT_IFR" : "REQUEST_TAXI_CLEARANCE_OUT_VFR_ATIS",
                      120, 0, 0, e1, e1, true, Agent::Ground, false);
        s.clearance = ifr_ ? "CLEARANCE_IFR" : "";
        s.cleared = cruiseClr;
    }
    // Taxi out: push back, slow, fast and slow again along the taxi route.
    const double taxiOut[][2] = {{60, 3}, {150, 6}, {180, 22}, {90, 12}};
    // These four fixed legs (480 s in all) set the timing; taxiOutLegs_ is only the leg count that
    // state reports.
    for (const auto& [dur, v] : taxiOut) {
        auto& s = seg(Stage::TaxiOut, "TAXIING_OUT", dur, v, v, e1, e1, true, Agent::Ground, false);
        s.taxi = Taxi::Out;
        s.clearance = "CLEARANCE_TAXI";
        s.cleared = cruiseClr;
    }
    // Holding short, cleared, rolling.
    {
        // Standing still while the taxi route is reported as complete.
        auto& s = seg(Stage::Takeoff, "TAXIING_OUT", 150, 0, 0, e1, e1, true, Agent::Tower, false);
        s.taxi = Taxi::OutDone;
        s.takeoffSeq = "TAKEOFF_SEQUENCE_REQUEST_CLEARANCE";
        s.clearance = "CLEARANCE_TAXI";
        s.cleared = cruiseClr;
    }
    {
        auto& s = seg(Stage::Takeoff, "TAKEOFF_CLEARANCE_READBACK", 40, 0, 8, e1, e1, true, Agent::Tower, false);
        s.taxi = Taxi::OutDone;
        s.takeoffSeq = "TAKEOFF_SEQUENCE_CLEARED";
        s.clearance = "CLEARANCE_TAKEOFF";
        s.cleared = cruiseClr;
    }
    // Index of the takeoff roll: distances before it count as negative so the roll starts at the
    // first waypoint, and the cruise fit scales only what comes after it.
    const std::size_t rollIdx = segs_.size();
    {
        auto& s =
            seg(Stage::Takeoff, "TOWER_DEPARTING", jet_ ? 35 : 25, 8, p.vRotate, e1, e1, true, Agent::Tower, false);
        s.clearance = "CLEARANCE_TAKEOFF";
        s.cleared = cruiseClr;
    }
    // Climb. The instrument flight counts as departed once the tower hands it off; the visual one
    // from the first hundred feet.
    const double topOfFirst = ca > 9999 ? 10000 : ca / 2 + 1;
    if (ifr_) {
        auto& a = vert(Stage::Takeoff, "TOWER_DEPARTING", e1 + 1500, p.climbLow, p.vRotate, p.vRotate + 30,
                       Agent::Tower, false);
        a.clearance = "CLEARANCE_TAKEOFF";
        a.cleared = cruiseClr;
        auto& b = vert(Stage::InitialClimb, "AGENT_HANDOFF", std::min(e1 + 3000, topOfFirst), p.climbLow,
                       p.vRotate + 30, p.vRotate + 50, Agent::Departure, false);
        b.clearance = "CLEARANCE_ALTITUDE";
        b.cleared = cruiseClr;
        b.autopilot = true;
        auto& c = vert(Stage::InitialClimb, "ARRIVAL", topOfFirst, p.climbLow, p.vRotate + 50, p.vClimbLow,
                       Agent::Departure, false);
        c.clearance = "CLEARANCE_ALTITUDE";
        c.cleared = cruiseClr;
        c.autopilot = true;
    } else {
        vert(Stage::InitialClimb, "TOWER_DEPARTING", e1 + 1000, p.climbLow, p.vRotate, p.vClimbLow, Agent::Tower,
             false);
        vert(Stage::InitialClimb, "ARRIVAL", topOfFirst, p.climbLow, p.vClimbLow, p.vClimbLow, Agent::Center, false)
            .autopilot = true;
    }
    {
        auto& s = vert(Stage::Climb, "ARRIVAL", ca - 600, p.climbHigh, p.vClimbLow, p.vClimbHigh, Agent::Center, false);
        s.clearance = ifr_ ? "CLEARANCE_ALTITUDE" : "";
        s.cleared = cruiseClr;
        s.autopilot = true;
    }
    {
        // The last 600 ft of the climb already counts as the cruise stage and uses the slower
        // high-climb rate.
        auto& s = vert(Stage::Cruise, "ARRIVAL", ca, p.climbHigh, p.vClimbHigh, vc, Agent::Center, false);
        s.clearance = ifr_ ? "CLEARANCE_ALTITUDE" : "";
        s.cleared = cruiseClr;
        s.autopilot = true;
    }
    // The level cruise starts with no duration; the fit below sets it.
    const std::size_t cruiseIdx = segs_.size();
    {
        auto& s = seg(Stage::Cruise, "ARRIVAL", 0, vc, vc, cur, cur, false, Agent::Center, false);
        s.clearance = ifr_ ? "CLEARANCE_ALTITUDE" : "";
        s.cleared = cruiseClr;
        s.autopilot = true;
    }
    // Descent: the instrument flight is cleared lower first; the approach begins where the client
    // takes the flight for approaching (10000 ft above the ground, or 35 % of the cruise altitude).
    const double approachTop = ifr_ ? e2 + std::max(10000.0, 0.35 * ca) : e2 + 0.35 * ca + 300;
    if (ifr_) {
        auto& s = vert(Stage::Descent, "ARRIVAL", approachTop, p.descent, vc, p.vDescent, Agent::Center, true);
        s.clearance = "CLEARANCE_ALTITUDE";
        // The reported clearance is the floored altitude, 10000 ft in that example, while the
        // segment itself ends at 10500 ft.
        s.cleared = Cleared::Descent;
        s.autopilot = true;
    } else {
        // Down briskly through the first thousand feet, where the client's rules would read a climb.
        vert(Stage::Descent, "ARRIVAL", ca - 1100, 1000, vc, p.vDescent, Agent::Center, true).autopilot = true;
        vert(Stage::Descent, "ARRIVAL", approachTop, p.descent, p.vDescent, p.vDescent, Agent::Center, true).autopilot =
            true;
    }
    // Approach and landing.
    if (ifr_) {
        // Jets descend to 3000 ft above the field at 2000 fpm, slower than their en-route 2500.
        auto& a = vert(Stage::Approach, "ARRIVAL", e2 + 3000, jet_ ? 2000 : p.descent, p.vDescent, p.vArrival,
                       Agent::Approach, true);
        a.clearance = "CLEARANCE_ALTITUDE";
        a.cleared = Cleared::Approach;
        a.autopilot = true;
        auto& b = seg(Stage::Approach, "ARRIVAL_VECTOR", 120, p.vArrival, p.vApproach, cur, cur, false, Agent::Approach,
                      true);
        b.clearance = "CLEARANCE_APPROACH";
        b.cleared = Cleared::Approach;
        b.landingSeq = true;
        b.autopilot = true;
        auto& c = vert(Stage::Approach, "ARRIVAL_CLEARED", e2 + 1500, 700, p.vApproach, p.vApproach - 20,
                       Agent::Approach, true);
        c.clearance = "CLEARANCE_APPROACH";
        c.cleared = Cleared::Approach;
        c.landingSeq = true;
        c.autopilot = true;
        auto& d =
            vert(Stage::Approach, "TOWER_CONTACT", e2 + 1000, 600, p.vApproach - 20, p.vFinal, Agent::Tower, true);
        d.clearance = "CLEARANCE_APPROACH";
        d.cleared = Cleared::Approach;
        d.landingSeq = true;
    } else {
        auto& d =
            vert(Stage::Approach, "TOWER_CONTACT", e2 + 1000, p.descent, p.vDescent, p.vApproach, Agent::Tower, true);
        d.landingSeq = true;
    }
    {
        // From 1000 ft above the field this takes 1000/750*60 = 80 s on instruments and 120 s
        // visually.
        auto& s = vert(Stage::Approach, "TOWER_LANDING", e2, ifr_ ? 750 : 500, ifr_ ? p.vFinal : p.vApproach, p.vFinal,
                       Agent::Tower, true);
        s.clearance = "CLEARANCE_LANDING";
        s.cleared = ifr_ ? Cleared::Approach : Cleared::None;
        s.landingSeq = true;
    }
    // Index of the touchdown roll, which ends the airborne span that the cruise fit measures.
    const std::size_t touchdownIdx = segs_.size();
    {
        auto& s = seg(Stage::Approach, "TOWER_LANDING", jet_ ? 30 : 20, p.vFinal, p.vRollOut, e2, e2, true,
                      Agent::Tower, true);
        s.clearance = "CLEARANCE_LANDING";
        s.landingSeq = true;
    }
    // Taxi in.
    seg(Stage::TaxiIn, "TOWER_HANDOFF_GROUND", 40, p.vRollOut, 10, e2, e2, true, Agent::Tower, true);
    seg(Stage::TaxiIn, "REQUEST_TAXI_CLEARANCE_IN", 45, 10, 0, e2, e2, true, Agent::Ground, true);
    for (const auto& [dur, v] : {std::pair{150.0, 8.0}, std::pair{150.0, 18.0}}) {
        auto& s = seg(Stage::TaxiIn, "TAXIING_IN", dur, v, v, e2, e2, true, Agent::Ground, true);
        s.taxi = Taxi::In;
        s.clearance = "CLEARANCE_TAXI";
    }
    // Never ends; it has to stay last because the timing loop stops at it.
    seg(Stage::AtGate, "TAXIING_IN", kEndless, 0, 0, e2, e2, true, Agent::Ground, true);

    // Cruise fills the route so that the wheels touch down just before the destination's reference
    // point; a route too short for the profile gets a compressed climb and descent.
    const double target = std::max(1.0, routeDistanceNm() - kTouchdownBeforeDestNm);
    // One minute of cruise in nm: 430 kt gives 7.17 nm.
    const double minCruise = vc * 60 / 3600.0;
    // Ground distance from the takeoff roll up to touchdown, leaving out the cruise.
    auto airborne = [&] {
        double sum = 0;
        for (std::size_t i = rollIdx; i < touchdownIdx; ++i) {
            if (i != cruiseIdx) sum += segs_[i].distance();
        }
        return sum;
    };
    double rest = airborne();
    if (target - rest < minCruise) {
        const double roll = segs_[rollIdx].distance();
        // Shortens every airborne segment except the roll and the cruise by the ratio of the
        // distance available (target minus one minute of cruise minus the roll) to their current
        // distance, never below 5 %. Altitudes stay the same, so climbs and descents get steeper.
        // Example: target 50, minCruise 7.17, roll 1 and rest 80 give (50-7.17-1)/79 = 0.53.
        const double k = std::max(0.05, (target - minCruise - roll) / std::max(1e-6, rest - roll));
        for (std::size_t i = rollIdx + 1; i < touchdownIdx; ++i) {
            if (i != cruiseIdx) segs_[i].duration *= k;
        }
        rest = airborne();
    }
    // Cruise duration in seconds from the distance left: 200 nm at 430 kt gives 200/430*3600 =
    // 1674 s.
    segs_[cruiseIdx].duration = std::max(minCruise, target - rest) / vc * 3600.0;

    double preRoll = 0;
    for (std::size_t i = 0; i < rollIdx; ++i) preRoll += segs_[i].distance();
    // d starts at minus the ground distance before the roll, so the roll begins at route distance
    // 0 and the taxi-out lies behind the first waypoint.
    double t = 0, d = -preRoll;
    for (auto& s : segs_) {
        s.t0 = t;
        s.d0 = d;
        // The endless segment still gets its start time and distance before the loop stops.
        if (std::isinf(s.duration)) break;
        t += s.duration;
        d += s.distance();
    }
}

// Picks the segment whose span holds t; a segment with no duration shares its t0 with the next one
// and so is skipped. Times before the second segment's start give the first segment, and times
// past every start give the at-gate segment.
const FlightScript::Segment& FlightScript::segmentAt(double t) const {
    for (std::size_t i = 0; i + 1 < segs_.size(); ++i) {
        if (t < segs_[i + 1].t0) {
            return segs_[i];  // segments that last no time never hold a moment
        }
    }
    return segs_.back();
}

double FlightScript::stageStart(Stage s) const {
    for (const auto& seg : segs_) {
        if (seg.stage == s) return seg.t0;
    }
    // A stage with no segment starts at 0.
    return 0;
}

// AtGate sums to infinity because its segment is endless.
double FlightScript::stageDuration(Stage s) const {
    double sum = 0;
    for (const auto& seg : segs_) {
        if (seg.stage == s) sum += seg.duration;
    }
    return sum;
}

void FlightScript::advance(double seconds) {
    // Paused or non-positive steps do nothing; simRate, taken as at least 1, multiplies the step,
    // and freezeClock holds the clock while script time still runs.
    if (controls_.pause || seconds <= 0) return;
    const double dt = seconds * std::max(1, controls_.simRate);
    t_ += dt;
    if (!controls_.freezeClock) clock_ += dt;
}

// Plays stages fast but lets no finite stage pass in fewer than minStageSeconds real seconds: a
// 600 s stage with minStageSeconds 60 caps a timeScale of 50 at 10. Each pass runs up to the next
// stage's start and leaves the remaining real time to the next pass.
void FlightScript::advanceCompressed(double realSeconds, double timeScale, double minStageSeconds) {
    timeScale = std::max(1.0, timeScale);
    while (realSeconds > 1e-9 && !controls_.pause) {
        const Stage s = stage();
        const double len = stageDuration(s);
        // The stage is endless only at the gate, so the next-stage lookup below never goes past
        // AtGate.
        if (std::isinf(len)) {
            advance(realSeconds * timeScale);
            return;
        }
        double scale = timeScale;
        if (minStageSeconds > 0) scale = std::min(scale, std::max(1.0, len / minStageSeconds));
        // Up to the next stage at this stage's scale; the rest at the next one's.
        const double rate = scale * std::max(1, controls_.simRate);
        const double toNext = (stageStart(static_cast<Stage>(static_cast<int>(s) + 1)) - t_) / rate;
        // The extra microsecond carries t_ past the boundary so the next pass sees the next stage;
        // a boundary already passed gives a zero base.
        const double step = std::min(realSeconds, std::max(toNext, 0.0) + 1e-6);
        advance(step * scale);
        realSeconds -= step;
    }
}

void FlightScript::jumpTo(Stage s) {
    t_ = stageStart(s);
    // The clock is reset to the stage start, so the time shown equals clockStart_ plus that start.
    clock_ = t_;
}

// Departure elevation for the first half of the route, destination elevation for the second.
double FlightScript::groundElevation(double d) const {
    return d < routeDistanceNm() / 2 ? plan_.waypoints.front().altFt : plan_.waypoints.back().altFt;
}

LatLon FlightScript::positionAt(double d, double* heading) const {
    const std::size_t n = points_.size();
    const double total = routeDistanceNm();
    // Before the route, the point is pushed back along the first leg's reverse bearing while the
    // heading faces the second waypoint.
    if (d <= 0) {
        *heading = InitialBearing(points_[0], points_[1]);
        return Destination(points_[0], *heading + 180, -d);
    }
    // Past the end, the track keeps going in the last leg's arrival direction.
    if (d >= total) {
        *heading = Norm360(InitialBearing(points_[n - 1], points_[n - 2]) + 180);
        return Destination(points_[n - 1], *heading, d - total);
    }
    std::size_t i = 0;
    while (i + 2 < n && d >= cum_[i + 1]) ++i;
    const double len = cum_[i + 1] - cum_[i];
    const double f = len > 1e-9 ? (d - cum_[i]) / len : 1.0;
    const LatLon pos = Interpolate(points_[i], points_[i + 1], f);
    *heading = (cum_[i + 1] - d) > 0.01 ? InitialBearing(pos, points_[i + 1])
                                        : Norm360(InitialBearing(points_[i + 1], points_[i]) + 180);
    return pos;
}

FlightState FlightScript::state() const {
    const Segment& s = segmentAt(t_);
    const double tau = std::max(0.0, t_ - s.t0);
    const bool endless = std::isinf(s.duration);
    // Endless segments stay at their start values (frac 0); segments with no duration sit at their
    // end values (frac 1).
    const double frac = (endless || s.duration <= 0) ? (endless ? 0.0 : 1.0) : std::min(1.0, tau / s.duration);
    const double tauC = endless ? 0.0 : std::min(tau, s.duration);

    FlightState st;
    st.stage = s.stage;
    st.acState = s.acState;
    st.takeoffSequence = s.takeoffSeq;
    st.clearance = s.clearance;
    st.onGround = s.onGround;
    st.groundSpeedKt = s.v0 + (s.v1 - s.v0) * frac;
    // Integral of the linear speed, in knot-seconds converted to nm: a 0 to 8 kt segment of 40 s
    // gives (0 + 8*40/2)/3600 = 0.044 nm.
    st.distanceNm = s.d0 + (s.v0 * tauC + (s.v1 - s.v0) * tauC * frac / 2) / 3600.0;
    st.altFt = s.alt0 + (s.alt1 - s.alt0) * frac;
    st.verticalSpeedFpm = (endless || s.duration <= 0) ? 0.0 : (s.alt1 - s.alt0) / s.duration * 60.0;
    // Aircraft on the ground always report 0, and airborne ones never go below 0.
    st.aglFt = s.onGround ? 0.0 : std::max(0.0, st.altFt - groundElevation(st.distanceNm));
    st.pos = positionAt(st.distanceNm, &st.headingTrue);
    st.altCleared = clearedAltitude(s.cleared);
    st.autopilot = s.autopilot;

    const Airport* destApt = FindAirport(plan_.destination());
    if (s.landingSeq) {
        // Without a known destination the runway reads 1.
        const std::string rwy = destApt ? destApt->runway : "1";
        st.landingSequence = (ifr_ ? "ILS RWY " : "VISUAL RWY ") + rwy;
    }

    switch (s.taxi) {
        case Taxi::Out: {
            const double start = stageStart(Stage::TaxiOut), len = stageDuration(Stage::TaxiOut);
            st.numTaxiRoute = taxiOutLegs_;
            // The leg comes from the elapsed share of the taxi-out: 200 s into 480 s with 8 legs
            // gives floor(3.33) = 3, capped at the last leg.
            st.taxiRouteCurrent =
                std::min(taxiOutLegs_ - 1, static_cast<int>(std::floor((t_ - start) / len * taxiOutLegs_)));
            break;
        }
        case Taxi::OutDone:
            st.numTaxiRoute = st.taxiRouteCurrent = taxiOutLegs_;
            break;
        case Taxi::In: {
            // Spans every Taxi::In segment, 300 s in all, starting from the first one's start.
            double start = -1, len = 0;
            for (const auto& g : segs_) {
                if (g.taxi != Taxi::In) continue;
                if (start < 0) start = g.t0;
                len += g.duration;
            }
            st.numTaxiRoute = taxiInLegs_;
            st.taxiRouteCurrent =
                std::min(taxiInLegs_ - 1, static_cast<int>(std::floor((t_ - start) / len * taxiInLegs_)));
            break;
        }
        case Taxi::None:
            break;
    }

    // The next waypoint is the first one more than 0.05 nm ahead, otherwise the last.
    st.nextWp = static_cast<int>(points_.size()) - 1;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        if (cum_[i] > st.distanceNm + 0.05) {
            st.nextWp = static_cast<int>(i);
            break;
        }
    }

    // The controller of the moment.
    const Airport* depApt = FindAirport(plan_.departure());
    // Center switches sides at the route's midpoint; the other controllers follow the segment's
    // side.
    const bool destSide = s.agent == Agent::Center ? st.distanceNm >= routeDistanceNm() / 2 : s.destSide;
    const Airport* apt = destSide ? destApt : depApt;
    const std::string city = apt ? apt->city : (destSide ? plan_.destination() : plan_.departure());
    // Zero or negative frequencies in the airport data fall back: clearance falls back to the
    // ground frequency, and the others to fixed defaults.
    auto pick = [](double f, double fallback) { return f > 0 ? f : fallback; };
    const double ground = apt ? pick(apt->ground, 121.90) : 121.90;
    switch (s.agent) {
        case Agent::Clearance:
            st.agentType = "CLEARANCE_DELIVERY";
            st.agentCallsign = city + " Clearance";
            st.agentFreqMHz = apt ? pick(apt->clearance, ground) : ground;
            break;
        case Agent::Ground:
            st.agentType = "GROUND";
            st.agentCallsign = city + " Ground";
            st.agentFreqMHz = ground;
            break;
        case Agent::Tower:
            st.agentType = "TOWER";
            st.agentCallsign = city + " Tower";
            st.agentFreqMHz = apt ? pick(apt->tower, 118.30) : 118.30;
            break;
        case Agent::Departure:
            st.agentType = "DEPARTURE";
            st.agentCallsign = city + " Departure";
            st.agentFreqMHz = apt ? pick(apt->departure, 124.00) : 124.00;
            break;
        case Agent::Center:
            st.agentType = "CENTER";
            st.agentCallsign = apt ? apt->center : city + " Center";
            st.agentFreqMHz = apt ? pick(apt->centerFreq, 127.00) : 127.00;
            break;
        case Agent::Approach:
            st.agentType = "APPROACH";
            st.agentCallsign = city + " Approach";
            st.agentFreqMHz = apt ? pick(apt->approach, 119.00) : 119.00;
            break;
    }

    // Engines run from the push-back until a minute after the gate.
    const double on = stageStart(Stage::TaxiOut), off = stageStart(Stage::AtGate) + 60;
    // For example, 120 s after the push-back the engine hours read 120/3600 = 0.0333; they stop
    // growing once the cutoff passes.
    st.enginesRunning = t_ >= on && t_ < off;
    st.engineHours = (std::clamp(t_, on, off) - on) / 3600.0;

    const auto clock = static_cast<long long>(std::floor(clockStart_ + clock_));
    // Wraps into a single day and stays non-negative: a 23:00 start plus 7200 s gives 90000 s,
    // which becomes 01:00:00.
    const long long day = ((clock % 86400) + 86400) % 86400;
    st.clockHours = static_cast<int>(day / 3600);
    st.clockMinutes = static_cast<int>(day / 60 % 60);
    st.clockSeconds = static_cast<int>(day % 60);
    return st;
}

std::string FlightScript::flightFile() const {
    const FlightState s = state();
    std::string t;
    // Every section after the first is preceded by an empty line, and every line ends with CRLF.
    auto section = [&t](const char* name) {
        if (!t.empty()) t += "\r\n";
        t += name;
        t += "\r\n";
    };
    auto kv = [&t](const std::string& k, const std::string& v) { t += k + "=" + v + "\r\n"; };

    // The client cuts each value at the name of the key that follows it, so keys that it reads stay
    // next to their successors: Pause/AxisIndicator, SimSpeed/ShowStars, Hours/Minutes/Seconds/Season...
    section("[Main]");
    kv("Title", "Flightwire");
    kv("Description", "Saved by the save module while flying");
    kv("AppVersion", "8.0.0.0");
    kv("FlightVersion", "1");

    section("[Options]");
    kv("Sound", "True");
    kv("Pause", Flag(controls_.pause));
    kv("AxisIndicator", "Off");
    kv("SimSpeed", std::to_string(std::max(1, controls_.simRate)));
    kv("ShowStars", "True");
    kv("CrashDetect", "False");

    section("[DateTimeSeason]");
    kv("Hours", std::to_string(s.clockHours));
    kv("Minutes", std::to_string(s.clockMinutes));
    kv("Seconds", std::to_string(s.clockSeconds));
    kv("Season", "Summer");
    kv("Year", "2002");
    kv("Day", "196");

    section("[Slew]");
    kv("Active", Flag(controls_.slew));
    kv("BankIncrement", "0");
    kv("HeadingIncrement", "0");
    kv("PitchIncrement", "0");
    kv("ForwardIncrement", "0");

    section("[Gauges]");
    kv("KollsmanSetting", "29.92");
    kv("HeadingBug", Fixed(s.headingTrue, 0));
    kv("EngineHours", Fixed(s.engineHours, 4));  // the last key: the next section ends its value

    section("[Plane.0]");
    kv("Aircraft", aircraft_);

    section("[SimVars.0]");
    const double fps = s.groundSpeedKt * kFeetPerSecondPerKnot;
    // Climbing gives a negative pitch, the arctangent of vertical over forward feet per second;
    // below 1 kt the pitch is 0.
    const double pitch = s.groundSpeedKt > 1 ? -std::atan2(s.verticalSpeedFpm / 60.0, fps) * 180 / 3.14159265 : 0;
    kv("Latitude", FltLatitude(s.pos.lat));
    kv("Longitude", FltLongitude(s.pos.lon));
    kv("Altitude", AltitudeText(s.altFt));
    kv("Pitch", Fixed(pitch, 2));
    kv("Bank", "0.00");
    kv("Heading", Fixed(s.headingTrue, 2));
    kv("PVelBodyAxis", "0.00");
    kv("BVelBodyAxis", "0.00");
    kv("HVelBodyAxis", "0.00");
    kv("XVelBodyAxis", "0.00");
    kv("YVelBodyAxis", Fixed(s.verticalSpeedFpm / 60.0, 2));
    kv("ZVelBodyAxis", Fixed(fps, 2));
    kv("DynPres", Fixed(0.5 * 0.0023769 * fps * fps, 2));
    kv("AGL", Fixed(s.aglFt, 2));
    kv("SimOnGround", Flag(s.onGround));
    kv("PAccBodyAxis", "0.00");
    kv("BAccBodyAxis", "0.00");
    kv("HAccBodyAxis", "0.00");

    section("[AutoPilot.0]");
    kv("MasterSwitch", Flag(s.autopilot));
    kv("WingLeveler", "False");
    kv("HeadingLock", Flag(s.autopilot));
    kv("AltitudeLock", Flag(s.autopilot));

    section("[ATC_AgentManager]");
    kv("NumberofAgents", "1");  // the last key: the aircraft's section follows

    section("[ATC_Aircraft.0]");
    const int wpCount = static_cast<int>(plan_.waypoints.size());
    kv("ATCFlightPlan", Flag(ifr_));
    kv("ActiveFlightPlan", "True");
    kv("RequestedFlightPlan", "True");
    kv("AcState", "ACSTATE_" + s.acState);
    kv("AcTaxi", "0");
    kv("AltCleared", std::to_string(s.altCleared));
    kv("HdgAssigned", "0");
    kv("SpeedAssigned", "0");
    kv("CtCur", s.clearance);
    kv("WaypointNext", std::to_string(s.nextWp));
    kv("NumberofWaypoints", std::to_string(wpCount));
    kv("NumTaxiRoute", std::to_string(s.numTaxiRoute));
    kv("ClearanceFlags", "0");
    kv("TaxiRouteCurrent", std::to_string(s.taxiRouteCurrent));
    kv("TakeoffSequence", s.takeoffSequence);
    kv("LandingSequence", s.landingSequence);
    kv("DepartureRequest", "0");
    // The ATC's waypoints: identifier (navaids with their region code), position, altitude and the
    // kind between the fourth and fifth commas. Nothing above names an identifier, so the client's
    // look-up of a waypoint's kind lands on these lines.
    for (int i = 0; i < wpCount; ++i) {
        const auto& w = plan_.waypoints[static_cast<std::size_t>(i)];
        // Kind A waypoints keep their bare identifier; the rest get the RegionCode prefixed.
        const std::string id = w.kind == 'A' ? w.ident : RegionCode(w.pos) + w.ident;
        kv("Waypoint." + std::to_string(i), id + ", " + FltLatitude(w.pos.lat) + ", " + FltLongitude(w.pos.lon) + ", " +
                                                AltitudeText(w.altFt) + ", " + std::to_string(KindNumber(w.kind)) +
                                                ", 0, 0");
    }

    section("[ATC_Agent.0]");
    kv("AgentType", s.agentType);
    kv("Callsign", s.agentCallsign);
    // Written as MHz times 10000, rounded: 121.90 becomes 1219000.
    kv("Frequency", std::to_string(std::llround(s.agentFreqMHz * 10000)));
    kv("NumberofAircraft", "3");

    section("[GPS_Engine]");
    kv("Filename", plan_.name);
    kv("position", "0");
    kv("CountWP", std::to_string(wpCount));
    kv("NextWP", std::to_string(s.nextWp));
    kv("PlaneStarted", Flag(s.enginesRunning));
    for (int i = 0; i < wpCount; ++i) {
        // Each line gives the leg into that waypoint and the total so far, to one decimal; the
        // first leg is 0.
        const double leg = i == 0 ? 0.0 : cum_[static_cast<std::size_t>(i)] - cum_[static_cast<std::size_t>(i) - 1];
        kv("WpInfo" + std::to_string(i), Fixed(leg, 1) + ", " + Fixed(cum_[static_cast<std::size_t>(i)], 1));
    }
    return t;
}

}  // namespace fw::standin::sim
