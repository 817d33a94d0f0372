#include "monitor/ground_time.h"

#include "common/text.h"
#include "core/settings_store.h"
#include "monitor/accounting.h"

namespace fw::monitor {

namespace {

constexpr std::int16_t kDefaultMaxGroundSecs = 2400;  // 40 minutes per flight
constexpr Colour kDarkRed = 0x0000C0;                 // &HC0
constexpr Colour kGrey = 0x404040;                    // &H404040
constexpr const char* kHoldingShort = "HOLDING_SHORT_FOR_TAKEOFF";

// A departure or destination is an airport identifier of four characters or more; "N/A" and
// three-letter codes do not start a new flight.
void RememberAirport(App& app, const std::string& airport, std::string& last, const settings::StoredKey& key) {
    if (airport.size() <= 3 || airport == last) return;
    settings::SaveSetting(app, key, airport);
    last = airport;
    app.flightTime.newFlight = true;
}

void NewFlightResets(App& app) {
    Step(app, [&] {
        app.flightTime.groundSecondsUsed = 0;
        settings::SaveSetting(app, settings::keys::kGroundSecondsUsed, "0");
    });
    app.movie.minutesRunning = 0;
    app.movie.title.clear();
    app.movie.boxOfficeId.clear();
    app.movie.trailerAddress = "N/A";
    app.identity.cruiseSpeedKt = 0;
}

std::string Minutes(double seconds) {
    return text::Format(seconds / 60.0, "#0.0");
}

}  // namespace

void NewFlightStep(App& app) {
    Step(app, [&] {
        RememberAirport(app, app.snapshot.origin, app.flightTime.lastDeparture, settings::keys::kLastDeparture);
    });
    Step(app, [&] {
        RememberAirport(app, app.snapshot.destination, app.flightTime.lastDestination,
                        settings::keys::kLastDestination);
    });
    if (app.flightTime.maxGroundSeconds == 0) app.flightTime.maxGroundSeconds = kDefaultMaxGroundSecs;
    if (!app.flightTime.newFlight) return;
    NewFlightResets(app);
    // Acted on once. The phase step clears the flag as well, but it runs only with in-flight sounds
    // on; without it the resets would repeat on every tick and ground time would never count.
    app.flightTime.newFlight = false;
}

bool CountGroundTime(FlightTime& time, const Atc& atc, bool paused, bool onGround, DateTime now, double tickSeconds) {
    if (atc.state == kHoldingShort || !onGround || paused) {
        time.lastGroundAt = DateTime{};
        return false;
    }
    if (time.lastGroundAt.isZero()) time.lastGroundAt = now;
    // A long gap counts as one tick; so does a clock set back, which would otherwise give time back.
    const std::int32_t seconds = CountedSeconds(time.lastGroundAt, now, tickSeconds, 4);
    time.groundSecondsUsed = text::CInt(seconds * 0.9 + time.groundSecondsUsed);
    time.lastGroundAt = now;
    return true;
}

void GroundTimeStep(App& app, const TickData& tick) {
    if (!CountGroundTime(app.flightTime, app.atc, app.snapshot.paused, tick.onGround, app.svc.clock.now(),
                         TickSeconds(app)))
        return;
    Step(app, [&] {
        settings::SaveSetting(app, settings::keys::kGroundSecondsUsed, text::Str(app.flightTime.groundSecondsUsed));
    });
}

void GroundDisplayStep(App& app, const TickData& tick) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Control& label = win.lblMinsGroundRemain;
    Control& info = win.txtPilotInfo;
    const int remaining = app.flightTime.maxGroundSeconds - app.flightTime.groundSecondsUsed;
    label.text = Minutes(remaining);
    f.touch();
    if (app.snapshot.paused) return;

    if (tick.onGround && app.flightTime.groundSecondsUsed < app.flightTime.maxGroundSeconds) {
        if (remaining > 599)
            label.foreColor = colours::Green;
        else if (remaining >= 300)
            label.foreColor = colours::Yellow;
        else
            label.foreColor = kDarkRed;
        if (app.atc.state == kHoldingShort)
            info.text =
                "It appears you are holding short for takeoff, so ground time is not being counted until clearance "
                "given.";
        else
            info.text = "(" + Minutes(remaining) +
                        " mins.) remaining with plane on the ground for entire flight, before accum. time will stop!";
    } else if (tick.onGround) {
        label.foreColor = kDarkRed;
        label.text = "0.0";
        info.text = "Exceeded the max allowed time the plane is allowed on the ground (" +
                    Minutes(app.flightTime.maxGroundSeconds) + " mins.), accum. time stopped!";
    } else {
        label.foreColor = kGrey;
        if (!app.weather.destinationWeather.empty()) info.text = app.weather.destinationWeather;
    }
    f.touch();
}

}  // namespace fw::monitor
