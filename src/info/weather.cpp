/*
 * Builds the destination weather line for an airport. The station's current-weather page is
 * fetched through the shared web client into txtWeatherInfo. Each field is then cut out of that
 * text with the "WEATHER" extraction, trimmed, and joined into app.weather.destinationWeather. The
 * line is emptied first, so an empty airport or a failed fetch leaves it empty.
 */
#include "common/text.h"
#include "info/info.h"
#include "simdata/extraction.h"

namespace fw::info {

namespace {

using platform::kStatusOK;

// A field of the weather page, trimmed.
std::string Field(App& app, const std::string& marker, const std::string& terminator) {
    return text::Trim(simdata::ExtractBetween(app, "WEATHER", marker, terminator));
}

}  // namespace

void FetchAirportWeather(App& app, const std::string& airport) {
    std::string& line = app.weather.destinationWeather;
    line.clear();
    if (airport.empty()) return;
    // The upper-cased code is used both in the page address and at the head of the line: "ksea"
    // becomes "KSEA".
    const std::string station = text::UCase(airport);
    bool ok = false;
    const std::string address = app.cfg.weatherBase + "/weather/current/" + station + ".html";
    Step(app, [&] { app.svc.webPages.cancel(); });
    Step(app, [&] {
        app.wt.txtWeatherInfo.clear();
        app.wt.txtWeatherInfo = app.svc.webPages.fetch(address);
        if (app.wt.txtWeatherInfo.empty()) return;
        // ok stays false unless some page text came back and the response headers contain
        // kStatusOK.
        ok = text::Contains(app.svc.webPages.responseHeaders(), kStatusOK);
    });
    if (!ok) return;

    // Identifier, time, wind, visibility, sky, present weather: always in this order.
    std::string result = station + " ";
    Step(app, [&] {
        const std::string time = Field(app, "</SELECT><BR>", "</FORM>");
        // A missing time drops its part entirely, while a missing wind or visibility still shows
        // "N/A".
        if (!time.empty()) result += "(" + time + "z):";
    });
    Step(app, [&] {
        const std::string wind = Field(app, "Wind", "</FONT>");
        result += " Wind: " + (wind.empty() ? std::string("N/A") : wind);
    });
    Step(app, [&] {
        const std::string visibility = Field(app, "Visibility", "</FONT>");
        result += ", Vis: " + (visibility.empty() ? std::string("N/A") : visibility);
    });
    Step(app, [&] {
        const std::string sky = Field(app, "Sky conditions", "</FONT>");
        if (!sky.empty()) result += ", " + text::LCase(sky);
    });
    Step(app, [&] {
        const std::string weather = Field(app, "Helvetica\"> Weather", "</FONT>");
        if (!weather.empty()) result += ", " + text::LCase(weather);
    });
    line = result;
}

}  // namespace fw::info
