#include "simdata/estimate.h"

#include "common/query.h"
#include "common/text.h"
#include "simdata/extraction.h"

namespace fw::simdata {

namespace {

constexpr const char* kPage = "/Time-Distance.asp";
using platform::kStatusOK;
constexpr float kDefaultCruiseSpeed = 390;
constexpr double kGroundAllowanceHours = 0.2;

}  // namespace

float EstimateFlightTime(App& app, const std::string& departure, const std::string& arrival) {
    float& speed = app.identity.cruiseSpeedKt;
    if (!(speed > 100) || speed > 800) speed = kDefaultCruiseSpeed;

    float estimate = 0;
    // Every step that fails is passed over; the estimate then stays 0 and is asked for again later.
    Step(app, [&] {
        // The codes come from the pilot's flight plan: they go on the wire percent-encoded, so that a
        // code holding "&" or "#" cannot add or cut off a value.
        const QueryAddress page{
            app.cfg.timeDistanceBase + kPage,
            {{"?DepartureCode=", departure}, {"&ArrivalCode=", arrival}, {"&AirSpeed=", text::Format(speed, "000")}}};
        app.svc.webPages.cancel();
        app.wt.txtResults.clear();
        app.wt.txtResults = app.svc.webPages.fetch(page.wireAddress());
        if (app.wt.txtResults.empty()) return;
        if (!text::Contains(app.svc.webPages.responseHeaders(), kStatusOK)) return;

        const std::string tripTime = ExtractBetween(app, "Trip Time", ":</b>", "(includes");
        if (tripTime.empty()) return;
        const long colon = text::InStr(tripTime, ":");
        if (colon == 0) return;
        const double hours = text::Val(text::Left(tripTime, colon - 1));
        const double minutes = text::Val(text::Mid(tripTime, colon + 1));
        // Minutes become hundredths of an hour, rounded to two decimals, and are added as numbers
        // (not written after the hours' digits), so a minute count of 60 or more still adds up.
        const double decimalHours = hours + text::Val(text::Format(minutes / 60, "#0.00"));
        estimate = static_cast<float>(text::Val(text::Format(decimalHours + kGroundAllowanceHours, "000.00")));
    });
    return estimate;
}

}  // namespace fw::simdata
