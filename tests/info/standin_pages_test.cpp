// The public pages as the client reads them from the stand-in server over the libcurl client:
// weather line, box-office pick and trailer, time and distance, map page. Client and stand-in
// must agree on paths and markers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/text.h"
#include "info/info.h"
#include "info/map.h"
#include "info/movies.h"
#include "platform/curl/curl_http.h"
#include "server.h"
#include "simdata/estimate.h"
#include "test_platform.h"

namespace fs = std::filesystem;

namespace fw::info {
namespace {

// Each test starts its own server on a free port with a fresh data directory, and builds an App
// whose base addresses all point at that server, so the client's paths and markers are checked
// against the server's real routes.
class StandinPages : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The process id plus a random number keeps the data directory apart from other test
        // processes sharing the temp folder.
        dir_ = fs::temp_directory_path() / ("fw-info-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        standin::ServerOptions so;
        // Port 0 lets start() choose a free port, and its return value, the port actually bound,
        // goes into base_.
        so.port = 0;
        so.site.dataDir = dir_;
        server_ = std::make_unique<standin::StandinServer>(so);
        base_ = "http://127.0.0.1:" + std::to_string(server_->start());
        // Only the addresses are overridden; everything else comes from TestConfig.
        Config cfg = test::TestConfig();
        cfg.serverBase = base_;
        // Each service base is base_ plus the route prefix from the standin constants, so a prefix
        // that client and server disagree on shows up as a failed fetch.
        cfg.mapBase = base_ + standin::kMapBase;
        cfg.boxOfficeBase = base_ + standin::kBoxOfficeBase;
        cfg.weatherBase = base_ + standin::kWeatherBase;
        cfg.timeDistanceBase = base_ + standin::kTimeDistanceBase;
        // The timeout applies to every real request through curl_, both the App's and the tests'
        // own fetch calls.
        curl_.setTimeoutSeconds(20);
        // The App is built last, once cfg holds the server addresses.
        app_ = std::make_unique<App>(svc_, cfg);
    }
    void TearDown() override {
        // The server is stopped before its data directory is removed, and remove_all takes an
        // error_code so a failed cleanup does not throw from TearDown.
        server_->stop();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::unique_ptr<standin::StandinServer> server_;
    std::string base_;
    test::TestPlatform p_;
    platform::CurlHttpClient curl_;
    // p_ and curl_ are declared above svc_, so they are built before svc_ is built from them;
    // p_.time fills two consecutive slots.
    platform::Services svc_{curl_,       p_.downloads, p_.interfaceSounds, p_.ambientSounds, p_.browser,
                            p_.settings, p_.registry,  p_.files,           p_.dialogs,       p_.time,
                            p_.time,     p_.random,    p_.tickTimer,       p_.intervalTimer, p_.instance,
                            p_.process,  p_.shell,     p_.windows};
    // A pointer, so the App can be created in SetUp after the port is known.
    std::unique_ptr<App> app_;
};

TEST_F(StandinPages, WeatherLine) {
    App& app = *app_;
    // Lower-case "ksea" checks the upper-casing; "ZZZZ" is still expected to give a full line,
    // unlike "K!" below.
    for (const char* station : {"ksea", "KJFK", "EGLL", "ZZZZ"}) {
        FetchAirportWeather(app, station);
        const std::string& line = app.weather.destinationWeather;
        SCOPED_TRACE(station);
        // "KSEA (1753z): Wind: ..., Vis: 10 mile(s), partly cloudy[, light rain]"
        ASSERT_EQ(line.rfind(text::UCase(station) + " (", 0), 0u) << line;
        // For "KJFK": four letters, " (" and a four-digit time take 4 + 2 + 4 = 10 characters, so
        // "z): Wind: " starts at size + 6.
        EXPECT_EQ(line.find("z): Wind: "), std::string(station).size() + 6) << line;
        // No field may fall back to N/A, which shows that every marker on the server's page was
        // found.
        EXPECT_EQ(line.find("N/A"), std::string::npos) << line;
        EXPECT_NE(line.find(", Vis: "), std::string::npos) << line;
        EXPECT_NE(line.find(" mile(s), "), std::string::npos) << line;  // the sky follows, lower case
        // No markup or quote characters from the page may leak into the line.
        EXPECT_EQ(line.find_first_of("<>\""), std::string::npos) << line;
    }
    FetchAirportWeather(app, "K!");  // the stand-in knows no such station
    EXPECT_EQ(app.weather.destinationWeather, "");
}

TEST_F(StandinPages, MoviePickAndTrailer) {
    App& app = *app_;
    // The fake random source returns 0.55 for the pick, which fixes which of the ten entries is
    // chosen, so the title and id are deterministic.
    p_.random.values = {0.55};
    std::string title, id;
    FetchTopMovies(app, title, id);
    ASSERT_EQ(app.wt.lstTop10Movies.size(), 10u);
    EXPECT_EQ(title, "Starfall Academy");
    EXPECT_EQ(id, "1808411686");

    std::string trailer;
    FetchMovieTrailer(app, id, trailer);
    // The trailer address is built on base_ from the id, and the test fetches it itself to check
    // that it serves a page.
    EXPECT_EQ(trailer, base_ + "/public/boxoffice/trailer/1808411686.html");
    const std::string page = curl_.fetch(trailer);
    EXPECT_NE(page.find("<svg"), std::string::npos);

    // An id the server does not know yields "N/A", not an empty string.
    FetchMovieTrailer(app, "0000000000", trailer);
    EXPECT_EQ(trailer, "N/A");
}

TEST_F(StandinPages, EstimatedFlightTime) {
    App& app = *app_;
    app.identity.cruiseSpeedKt = 450;
    // New York to London at 450 kt: 6 h 39 min, 6.65 h, and the allowance.
    EXPECT_NEAR(simdata::EstimateFlightTime(app, "KJFK", "EGLL"), 6.85f, 1e-4f);
    EXPECT_EQ(simdata::EstimateFlightTime(app, "KSEA", "XXXX"), 0.0f);  // unknown airport: no trip time
}

TEST_F(StandinPages, MapPageAtTheAddressTheWindowLoads) {
    App& app = *app_;
    WireInfo(app);
    app.snapshot.latitudeDeg = 47.4314;
    app.snapshot.longitudeDeg = -122.3088;
    DisplayMap(app);
    ASSERT_FALSE(p_.browser.urls.empty());
    // DisplayMap hands the address to the fake browser, so the test takes the last URL it received
    // and fetches it over curl.
    const std::string url = p_.browser.urls.back();
    // The coordinates appear as given, in decimal form, with zoom 0.
    EXPECT_EQ(url, base_ + "/public/map/maps/map.adp?latlongtype=decimal&latitude=47.4314&longitude=-122.3088&zoom=0");
    const std::string page = curl_.fetch(url);
    // The 200 status line shows that the server routed this exact address.
    EXPECT_NE(curl_.responseHeaders().find("HTTP/1.1 200 OK"), std::string::npos);
    EXPECT_NE(page.find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace fw::info
