/*
 * Counts valid flying time tick by tick and decides when a report is due. CountValidTime adds the
 * tick's seconds to FlightTime's since-report and total counters only when every condition holds:
 * sim rate 1, not slewing, not paused, origin and destination known, and ground allowance left.
 * ValidTimeStep feeds it the clock and the tick interval, then runs ground counting on a valid
 * tick. ReportDue advances the tick counter and, once the send interval has passed, settles
 * validMinutes for the report and zeroes the since-report seconds.
 */
#include "monitor/accounting.h"

#include <utility>

#include "common/text.h"
#include "monitor/ground_time.h"

namespace fw::monitor {

float ValidMinutes(std::int32_t seconds) {
    if (seconds < 1) return 0;
    // Rounded to one decimal through formatted text: 125 seconds is 2.0833 minutes, formatted
    // "2.1", read back as 2.1.
    return static_cast<float>(text::Val(text::Format(seconds / 60.0, "####0.0")));
}

double TickSeconds(const App& app) {
    return app.svc.tickTimer.interval() / 1000.0;
}

std::int32_t CountedSeconds(DateTime last, DateTime now, double tickSeconds, int longGapTicks) {
    const auto seconds = static_cast<std::int32_t>(DiffSeconds(last, now));
    // With a 5-second tick and longGapTicks 3, a 20-second gap exceeds 15 and counts as 5 seconds;
    // a negative gap also counts as 5.
    if (seconds > longGapTicks * tickSeconds || seconds < 0) return text::CLng(tickSeconds);
    return seconds;
}

bool CountValidTime(FlightTime& time, const FlightSnapshot& snapshot, std::int16_t reportCount, bool onGround,
                    DateTime now, double tickSeconds) {
    // Ground time runs only from one valid ground tick to the next: unless this tick counts it
    // below, the next ground tick starts afresh (after a slewed, fast, paused or early tick alike).
    const DateTime lastGround = std::exchange(time.lastGroundAt, DateTime{});
    if (reportCount <= 0) return false;
    bool valid = false;
    if (snapshot.simRate == 1 && !snapshot.slewing && !snapshot.paused && snapshot.origin != "N/A" &&
        snapshot.destination != "N/A" && (!onGround || time.groundSecondsUsed < time.maxGroundSeconds)) {
        if (time.lastValidAt.isZero()) time.lastValidAt = now;
        const std::int32_t seconds = CountedSeconds(time.lastValidAt, now, tickSeconds, 3);
        time.lastValidAt = now;
        time.validSecondsSinceReport += seconds;
        time.validSecondsTotal += seconds;
        time.lastGroundAt = lastGround;
        valid = true;
    } else {
        time.lastValidAt = DateTime{};
    }
    time.validMinutes = ValidMinutes(time.validSecondsSinceReport);
    return valid;
}

void ValidTimeStep(App& app, const TickData& tick) {
    const bool valid = CountValidTime(app.flightTime, app.snapshot, app.schedule.reportCount, tick.onGround,
                                      app.svc.clock.now(), TickSeconds(app));
    if (valid) Step(app, [&] { GroundTimeStep(app, tick); });
}

bool ReportDue(SendSchedule& schedule, FlightTime& time, int tickIntervalMs) {
    ++schedule.ticksSinceReport;
    const double elapsedMinutes = schedule.ticksSinceReport * static_cast<double>(tickIntervalMs) / 60000.0;
    if (schedule.sendIntervalMin == 0 || schedule.sendIntervalMin > elapsedMinutes) return false;
    schedule.ticksSinceReport = 0;
    time.validSecondsSinceReport += 2;
    time.validSecondsTotal += 2;
    time.validMinutes = ValidMinutes(time.validSecondsSinceReport);
    time.validSecondsSinceReport = 0;
    return true;
}

}  // namespace fw::monitor
