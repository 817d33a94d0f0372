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
    const DateTime lastGround = std::exchange(st.datLastGround, DateTime{});
    if (st.intReportCount <= 0) return;
    if (st.intSimRate == 1 && !st.blnSlew) {
        if (st.blnPaused) {
            st.datLastValid = DateTime{};
        } else if (st.strOrig != "N/A" && st.strDest != "N/A" &&
                   (!tick.onGround || st.intGroundSecsUsed < st.intMaxGroundSecs)) {
            const DateTime now = app.svc.clock.now();
            if (st.datLastValid.isZero()) st.datLastValid = now;
            st.lngSecs = static_cast<std::int32_t>(DiffSeconds(st.datLastValid, now));
            st.datLastValid = now;
            // A long gap (the program stalled, the clock changed) counts as one tick.
            const double intervalSecs = app.svc.tickTimer.interval() / 1000.0;
            if (st.lngSecs > 3 * intervalSecs || st.lngSecs < 0) st.lngSecs = text::CLng(intervalSecs);
            st.lngTotSecs += st.lngSecs;
            st.lngGTotSecs += st.lngSecs;
            st.datLastGround = lastGround;
            Step(app, [&] { GroundTimeStep(app, tick); });
        } else {
            st.datLastValid = DateTime{};
        }
    } else {
        st.datLastValid = DateTime{};
    }
    st.sngCC = ValidMinutes(st.lngTotSecs);
}

bool ReportDue(App& app) {
    auto& st = app.st;
    ++st.intTicksSinceSend;
    const double elapsedMinutes = st.intTicksSinceSend * static_cast<double>(app.svc.tickTimer.interval()) / 60000.0;
    if (st.intSendInt == 0 || st.intSendInt > elapsedMinutes) return false;
    st.intTicksSinceSend = 0;
    st.lngTotSecs += 2;
    st.lngGTotSecs += 2;
    st.sngCC = ValidMinutes(st.lngTotSecs);
    st.lngTotSecs = 0;
    return true;
}

}  // namespace fw::monitor
