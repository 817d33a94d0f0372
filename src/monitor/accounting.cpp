#include "monitor/accounting.h"

#include <utility>

#include "common/text.h"
#include "monitor/ground_time.h"

namespace fw::monitor {

float ValidMinutes(std::int32_t seconds) {
    if (seconds < 1) return 0;
    return static_cast<float>(text::Val(text::Format(seconds / 60.0, "####0.0")));
}

void ValidTimeStep(App& app, const TickData& tick) {
    auto& st = app.st;
    // Ground time runs only from one valid ground tick to the next: unless this tick counts it
    // below, the next ground tick starts afresh (after a slewed, fast, paused or early tick alike).
    const DateTime lastGround = std::exchange(app.flightTime.lastGroundAt, DateTime{});
    if (app.schedule.reportCount <= 0) return;
    if (app.snapshot.simRate == 1 && !app.snapshot.slewing) {
        if (app.snapshot.paused) {
            app.flightTime.lastValidAt = DateTime{};
        } else if (app.snapshot.origin != "N/A" && app.snapshot.destination != "N/A" &&
                   (!tick.onGround || app.flightTime.groundSecondsUsed < app.flightTime.maxGroundSeconds)) {
            const DateTime now = app.svc.clock.now();
            if (app.flightTime.lastValidAt.isZero()) app.flightTime.lastValidAt = now;
            st.lngSecs = static_cast<std::int32_t>(DiffSeconds(app.flightTime.lastValidAt, now));
            app.flightTime.lastValidAt = now;
            // A long gap (the program stalled, the clock changed) counts as one tick.
            const double intervalSecs = app.svc.tickTimer.interval() / 1000.0;
            if (st.lngSecs > 3 * intervalSecs || st.lngSecs < 0) st.lngSecs = text::CLng(intervalSecs);
            app.flightTime.validSecondsSinceReport += st.lngSecs;
            app.flightTime.validSecondsTotal += st.lngSecs;
            app.flightTime.lastGroundAt = lastGround;
            Step(app, [&] { GroundTimeStep(app, tick); });
        } else {
            app.flightTime.lastValidAt = DateTime{};
        }
    } else {
        app.flightTime.lastValidAt = DateTime{};
    }
    app.flightTime.validMinutes = ValidMinutes(app.flightTime.validSecondsSinceReport);
}

bool ReportDue(App& app) {
    ++app.schedule.ticksSinceReport;
    const double elapsedMinutes =
        app.schedule.ticksSinceReport * static_cast<double>(app.svc.tickTimer.interval()) / 60000.0;
    if (app.schedule.sendIntervalMin == 0 || app.schedule.sendIntervalMin > elapsedMinutes) return false;
    app.schedule.ticksSinceReport = 0;
    app.flightTime.validSecondsSinceReport += 2;
    app.flightTime.validSecondsTotal += 2;
    app.flightTime.validMinutes = ValidMinutes(app.flightTime.validSecondsSinceReport);
    app.flightTime.validSecondsSinceReport = 0;
    return true;
}

}  // namespace fw::monitor
