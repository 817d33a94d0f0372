// The destination's weather line from the weather page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "info/info.h"
#include "test_platform.h"

namespace fw::info {
namespace {

// The fake web layer answers only this exact address, so the request must use the upper-case
// station in this path.
const std::string kKsea = "http://weather.test/weather/current/KSEA.html";

// Builds one table row the way the page lays out a label and its value, with spaces around the
// label and a CR LF ending.
std::string Row(const std::string& label, const std::string& value) {
    return "<TR><TD><FONT FACE=\"Arial,Helvetica\"> " + label + " </FONT></TD><TD><FONT FACE=\"Arial,Helvetica\">" +
           value + "</FONT></TD></TR>\r\n";
}

// The observation time sits after "<B>Obs:</B> " inside a form that comes ahead of the table.
const std::string kTime =
    "<FORM ACTION=\"KSEA.html\" METHOD=\"GET\">Units: <SELECT NAME=\"units\"><OPTION SELECTED>English</OPTION>"
    "<OPTION>Metric</OPTION></SELECT><BR><B>Obs:</B> 1753<BR>\r\n</FORM>\r\n";
const std::string kWind = Row("Wind", "from the S (180 degrees) at 9 MPH (8 KT)");
const std::string kVis = Row("Visibility", "10 mile(s)");
const std::string kSky = Row("Sky conditions", "Mostly Cloudy");
const std::string kPresent = Row("Weather", "Light Rain");
const std::string kTemp = Row("Temperature", "55 F (13 C)");

// Every case shares this frame, so only the body decides which markers are present.
std::string Page(const std::string& body) {
    return "<HTML><BODY><H2>Current Observation: KSEA</H2>\r\n" + body + "</BODY></HTML>\r\n";
}

// Weather() seeds "previous" so each call proves the field was overwritten, even by an empty
// result.
struct WeatherTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;

    std::string Weather(const std::string& station) {
        app.weather.destinationWeather = "previous";
        FetchAirportWeather(app, station);
        return app.weather.destinationWeather;
    }
};

TEST_F(WeatherTest, LineFromThePage) {
    // Without the observation time the "(1753z):" part is dropped, leaving two spaces after the
    // station; missing wind and visibility read N/A; sky and present weather are lower-cased and
    // appended only when found, sky first.
    const struct {
        const char* name;
        std::string body;
        std::string line;
    } cases[] = {
        {"every piece", kTime + "<TABLE>\r\n" + kWind + kVis + kSky + kPresent + kTemp + "</TABLE>\r\n",
         "KSEA (1753z): Wind: from the S (180 degrees) at 9 MPH (8 KT), Vis: 10 mile(s), mostly cloudy, light rain"},
        {"no sky, no present weather", kTime + kWind + kVis + kTemp,
         "KSEA (1753z): Wind: from the S (180 degrees) at 9 MPH (8 KT), Vis: 10 mile(s)"},
        {"no observation time", kWind + kVis + kSky,
         "KSEA  Wind: from the S (180 degrees) at 9 MPH (8 KT), Vis: 10 mile(s), mostly cloudy"},
        {"none of the markers", "<P>Observation not available</P>\r\n", "KSEA  Wind: N/A, Vis: N/A"},
        {"present weather without sky", kWind + kVis + kPresent,
         "KSEA  Wind: from the S (180 degrees) at 9 MPH (8 KT), Vis: 10 mile(s), light rain"},
    };
    for (const auto& c : cases) {
        // Each case replaces the reply for the same address before fetching.
        t.p.webPages.reply(kKsea, {Page(c.body)});
        EXPECT_EQ(Weather("KSEA"), c.line) << c.name;
        // The raw page is kept unchanged in txtWeatherInfo, whatever the line became.
        EXPECT_EQ(app.wt.txtWeatherInfo, Page(c.body)) << c.name;
    }
}

TEST_F(WeatherTest, StationInCapitalsInTheAddressAndTheLine) {
    t.p.webPages.reply(kKsea, {Page(kWind + kVis)});
    EXPECT_EQ(Weather("ksea"), "KSEA  Wind: from the S (180 degrees) at 9 MPH (8 KT), Vis: 10 mile(s)");
    EXPECT_EQ(t.p.webPages.requests, std::vector<std::string>{kKsea});
    EXPECT_EQ(t.p.webPages.lastRequestDecoded(), kKsea);
    // The single fetch is also expected to leave exactly one cancel on the fake web layer.
    EXPECT_EQ(t.p.webPages.cancels, 1);
}

TEST_F(WeatherTest, NoLineWithoutAGoodPage) {
    // An empty station makes no request at all; a 404, an HTTP/1.0 status line or an empty body
    // each cost one request and still clear the line.
    const struct {
        const char* name;
        std::string station;
        test::HttpReply reply;
        std::size_t requests;
    } cases[] = {
        {"no station", "", {Page(kWind)}, 0},
        {"not found", "KSEA", {Page(kWind), "HTTP/1.1 404 Not Found\r\n"}, 1},
        {"HTTP/1.0", "KSEA", {Page(kWind), "HTTP/1.0 200 OK\r\n"}, 1},
        {"empty body", "KSEA", {""}, 1},
    };
    for (const auto& c : cases) {
        // A fresh TestApp per case keeps request counts and replies from carrying over.
        test::TestApp fresh;
        fresh.p.webPages.reply(kKsea, c.reply);
        fresh.app.weather.destinationWeather = "previous";
        FetchAirportWeather(fresh.app, c.station);
        // The seeded "previous" must become empty in every case.
        EXPECT_EQ(fresh.app.weather.destinationWeather, "") << c.name;
        EXPECT_EQ(fresh.p.webPages.requests.size(), c.requests) << c.name;
    }
}

}  // namespace
}  // namespace fw::info
