// The public web services the client reads: time and distance, airport weather, box office and
// the web map. Only the markers the client searches for are fixed; the rest is page dressing.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "airports.h"
#include "common/text.h"
#include "pages.h"

namespace fw::standin {

namespace {

// Formats one number with a printf format; output longer than 63 characters is cut.
std::string Fmt(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Wraps a body in a minimal document with the title HTML-escaped; the body is inserted as is.
std::string Page(const std::string& title, const std::string& body) {
    return "<html>\r\n<head><title>" + HtmlEscape(title) + "</title></head>\r\n<body>\r\n" + body +
           "</body>\r\n</html>\r\n";
}

// A small deterministic generator, so a station's observation is the same all hour long.
struct Mix {
    // The same seed gives the same sequence; WeatherPage seeds it from the station and the hour.
    std::uint64_t s;
    // Each call advances the state by a fixed increment and scrambles a copy with xor-shifts and
    // multiplications, so neighbouring seeds still give unrelated outputs.
    std::uint64_t next() {
        s += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A value in 0..n-1; n must be above 0.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

// Folds each byte in by xor and then multiply, giving the same 64-bit value for a station code on
// every run.
std::uint64_t HashText(const std::string& s) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

// Rounds to the nearest of 16 points, 22.5 degrees apart: 100 gives (1600+180)/360 = 4, "E", and
// 360 gives 16, which the modulo turns back into "N". Expects 0..360.
const char* CompassPoint(int degrees) {
    static const char* const names[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                        "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    return names[((degrees * 16 + 180) / 360) % 16];
}

// Neither label nor value is escaped; callers pass text built in this file.
std::string WeatherRow(const std::string& label, const std::string& value) {
    return "<TR><TD><FONT FACE=\"Arial,Helvetica\"> " + label + " </FONT></TD><TD><FONT FACE=\"Arial,Helvetica\">" +
           value + "</FONT></TD></TR>\r\n";
}

// Three or four upper-case letters or digits; WeatherPage upper-cases first, so "kjfk" passes.
bool NiceStation(const std::string& s) {
    if (s.size() < 3 || s.size() > 4) return false;
    for (char c : s) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

// 125 gives "2:05"; hours do not wrap at 24.
std::string HoursMinutes(long minutes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", minutes / 60, minutes % 60);
    return buf;
}

// ---------------------------------------------------------------------------------------------
// Time and distance

PageReply TimeDistancePage(const Query& q) {
    // Missing keys read as empty; present values are trimmed.
    const auto get = [&](const char* k) {
        const auto it = q.find(k);
        return it == q.end() ? std::string() : text::Trim(it->second);
    };
    // The codes are upper-cased for display in the form and in the messages; FindAirport itself
    // ignores case.
    const std::string dep = UpperAscii(get("DepartureCode"));
    const std::string arr = UpperAscii(get("ArrivalCode"));
    const double speed = text::Val(get("AirSpeed"));
    const auto from = FindAirport(dep);
    const auto to = FindAirport(arr);

    std::string body = "<h2>Time and Distance Calculator</h2>\r\n";
    body += "<form method=\"get\">Departure <input name=\"DepartureCode\" value=\"" + HtmlEscape(dep) +
            "\"> Arrival <input name=\"ArrivalCode\" value=\"" + HtmlEscape(arr) +
            "\"> Air speed (knots) <input name=\"AirSpeed\" value=\"" + HtmlEscape(get("AirSpeed")) +
            "\"> <input type=\"submit\" value=\"Calculate\"></form>\r\n";
    // Each unknown code is named, and an empty one shows as "(none)". Errors still answer 200 and
    // repeat the form.
    if (!from || !to) {
        body += "<p><b>Sorry:</b> unknown airport code";
        if (!from) body += " " + HtmlEscape(dep.empty() ? std::string("(none)") : dep);
        if (!to) body += " " + HtmlEscape(arr.empty() ? std::string("(none)") : arr);
        body += ". Please use a four-letter ICAO or three-letter IATA code.</p>\r\n";
        return {200, "text/html", Page("Time and Distance Calculator", body)};
    }
    const double nm = GreatCircleNm(from->lat, from->lon, to->lat, to->lon);
    body += "<table border=\"1\" cellpadding=\"4\">\r\n";
    body += "<tr><td><b>From:</b> " + std::string(from->icao) + " (" + from->iata + ") " + HtmlEscape(from->name) +
            "</td></tr>\r\n";
    body += "<tr><td><b>To:</b> " + std::string(to->icao) + " (" + to->iata + ") " + HtmlEscape(to->name) +
            "</td></tr>\r\n";
    body += "<tr><td><b>Distance:</b> " + Fmt("%.0f", nm) + " nm (" + Fmt("%.0f", nm * kStatuteMilesPerNm) +
            " statute miles, " + Fmt("%.0f", nm * kKmPerNm) + " km)</td></tr>\r\n";
    // The speed is checked after the distance row is written, so an unusable speed still shows the
    // distance.
    if (speed <= 0) {
        body += "<tr><td><b>Sorry:</b> the air speed must be a number of knots above 0.</td></tr>\r\n</table>\r\n";
        return {200, "text/html", Page("Time and Distance Calculator", body)};
    }
    // Whole minutes, rounded: 2000 nm at 450 kt is 266.67 minutes, so 267, shown "4:27".
    const long minutes = std::lround(nm / speed * 60.0);
    body += "<tr><td><b>Air Speed:</b> " + Fmt("%.0f", speed) + " knots</td></tr>\r\n";
    body += "<tr><td><b>Trip Time:</b> " + HoursMinutes(minutes) +
            " (includes flying time at the given air speed only; no wind, climb or taxi)</td></tr>\r\n";
    body += "</table>\r\n";
    return {200, "text/html", Page("Time and Distance Calculator", body)};
}

// ---------------------------------------------------------------------------------------------
// Airport weather

PageReply WeatherPage(const std::string& stationIn, std::time_t now) {
    const std::string station = UpperAscii(stationIn);
    // Anything not shaped like a station code is a 404; a well-shaped code absent from the table
    // still gets a made-up observation.
    if (!NiceStation(station)) {
        return {404, "text/html",
                Page("Station not found", "<H2>Station not found</H2><P>No observations for that station.</P>\r\n")};
    }
    const auto airport = FindAirport(station);
    // Observations are made at 53 minutes past each hour.
    const std::time_t obsTime = now - 53 * 60;
    std::tm tm{};
    gmtime_r(&obsTime, &tm);
    char hhmm[8];
    // Going back 53 minutes lands in the hour of the latest :53 at or before now: at 14:20 obsTime
    // is 13:27, shown "1353"; at 14:55 it is 14:02, shown "1453".
    std::snprintf(hhmm, sizeof hhmm, "%02d53", tm.tm_hour);
    // The seed changes only when obsTime crosses an hour boundary, which happens at :53, so the
    // page stays the same between observations. Every draw below comes from this one sequence in a
    // fixed order, so adding, removing or reordering a draw changes all later values for every
    // station.
    Mix rng{HashText(station) ^ static_cast<std::uint64_t>(obsTime / 3600)};

    // Stations missing from the table are treated as lying at 40 degrees.
    const double lat = airport ? airport->lat : 40.0;
    // One time in seven calm, otherwise 3 to 22 knots.
    const int windKt = rng.below(7) == 0 ? 0 : 3 + rng.below(20);
    // 10 to 360 degrees in steps of 10, so north is reported as 360.
    const int windDir = 10 * (1 + rng.below(36));
    std::string wind;
    if (windKt == 0) {
        wind = "Calm";
    } else {
        // Speeds are shown in MPH with the knots beside them; 1.15078 converts from one to the
        // other.
        wind = "from the " + std::string(CompassPoint(windDir)) + " (" + std::to_string(windDir) + " degrees) at " +
               std::to_string(static_cast<int>(std::lround(windKt * 1.15078))) + " MPH (" + std::to_string(windKt) +
               " KT)";
        // Only winds above 14 knots can gust, half the time, by 6 to 15 knots over the steady
        // speed.
        if (windKt > 14 && rng.below(2) == 0) {
            const int gust = windKt + 6 + rng.below(10);
            wind += " gusting to " + std::to_string(static_cast<int>(std::lround(gust * 1.15078))) + " MPH (" +
                    std::to_string(gust) + " KT)";
        }
    }
    static const char* const visibilities[] = {"10 mile(s)", "10 mile(s)", "10 mile(s)",   "7 mile(s)",
                                               "5 mile(s)",  "3 mile(s)",  "1 1/2 mile(s)"};
    // Three of the seven visibility entries are 10 miles, so 10 comes up most often.
    const int visIndex = rng.below(7);
    static const char* const skies[] = {"Clear", "Mostly Clear", "Partly Cloudy", "Mostly Cloudy", "Overcast"};
    // Index 5 or 6 (3 miles or less) forces Mostly Cloudy or Overcast.
    const int skyIndex = visIndex >= 5 ? 3 + rng.below(2) : rng.below(5);
    // Colder at higher latitude, with up to 7.5 degrees either way: at latitude 40 the mean is 28
    // - 18 = 10 C, giving 2.5 to 17.4 C.
    const double tempC = 28.0 - 0.45 * std::fabs(lat) + (rng.below(150) - 75) / 10.0;
    // The dew point stays 2.0 to 13.9 C below the temperature, which keeps the humidity below
    // 100%.
    const double dewC = tempC - 2.0 - rng.below(120) / 10.0;
    std::string present;
    // Low visibility brings rain, mist or, below freezing, snow. Otherwise cloudy skies bring
    // drizzle one time in three, and any sky brings haze one time in eight. When none of these
    // applies, the Weather row is left out.
    if (visIndex >= 5) {
        present = tempC < 0 ? "Light Snow" : (rng.below(2) ? "Light Rain" : "Mist");
    } else if (skyIndex >= 3 && rng.below(3) == 0) {
        present = tempC < 0 ? "Light Snow" : "Light Drizzle";
    } else if (rng.below(8) == 0) {
        present = "Haze";
    }
    // 29.60 to 30.39 in. Hg.
    const double pressureIn = 29.60 + rng.below(80) / 100.0;
    const auto f = [](double c) { return std::to_string(static_cast<int>(std::lround(c * 9 / 5 + 32))); };
    const auto c = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
    // Ratio of the saturation vapour pressure at the dew point to that at the temperature, in the
    // Magnus form; it stays below 1 because the dew point is lower.
    const double rh = 100.0 * std::exp(17.625 * dewC / (243.04 + dewC)) / std::exp(17.625 * tempC / (243.04 + tempC));

    // The station code has passed NiceStation, so it needs no escaping; the airport name is
    // escaped.
    std::string body = "<H2>Current Observation: " + station +
                       (airport ? " - " + HtmlEscape(airport->name) : std::string()) + "</H2>\r\n";
    // The observation time stands twelve characters after the unit choice and six before the form ends.
    body += "<FORM ACTION=\"" + station +
            ".html\" METHOD=\"GET\">Units: <SELECT NAME=\"units\"><OPTION SELECTED>"
            "English</OPTION><OPTION>Metric</OPTION></SELECT><BR><B>Obs:</B> " +
            std::string(hhmm) + "<BR>\r\n</FORM>\r\n";
    body += "<TABLE BORDER=\"0\" CELLPADDING=\"3\">\r\n";
    body += WeatherRow("Wind", wind);
    body += WeatherRow("Visibility", visibilities[visIndex]);
    body += WeatherRow("Sky conditions", skies[skyIndex]);
    if (!present.empty()) body += WeatherRow("Weather", present);
    body += WeatherRow("Temperature", f(tempC) + " F (" + c(tempC) + " C)");
    body += WeatherRow("Dew Point", f(dewC) + " F (" + c(dewC) + " C)");
    body += WeatherRow("Relative Humidity", c(std::min(100.0, rh)) + "%");
    // 33.8639 hPa per inch of mercury.
    body += WeatherRow("Pressure (altimeter)",
                       Fmt("%.2f", pressureIn) + " in. Hg (" + Fmt("%.0f", pressureIn * 33.8639) + " hPa)");
    body += "</TABLE>\r\n";
    return {200, "text/html", Page(station + " current observation", body)};
}

// ---------------------------------------------------------------------------------------------
// Box office

const std::vector<Movie>& Movies() {
    // No title occurs inside another, so the client's search for a title finds its own entry.
    static const std::vector<Movie> movies = {
        {"1808411001", "The Last Lighthouse", "PG-13", 118, "$48.2M"},
        {"1808411138", "Midnight Runway", "PG-13", 104, "$31.7M"},
        {"1808411275", "Harbor of Glass", "PG", 96, "$22.4M"},
        {"1808411412", "Copper Canyon Express", "PG", 109, "$17.9M"},
        {"1808411549", "A Winter in Lisbon", "PG-13", 121, "$12.3M"},
        {"1808411686", "Starfall Academy", "PG", 99, "$9.8M"},
        {"1808411823", "The Quiet Engineer", "R", 127, "$7.5M"},
        {"1808411960", "Dust and Thunder", "R", 112, "$5.1M"},
        {"1808412097", "Paper Kingdoms", "G", 88, "$3.6M"},
        {"1808412234", "Ocean Between Us", "PG-13", 115, "$2.2M"},
    };
    return movies;
}

// Ranks follow the order of Movies(); the id query value in each link is what MoviePage looks up.
PageReply BoxOfficeListPage() {
    std::string body = "<h2>Weekend Box Office: the top ten</h2>\r\n<table border=\"0\" cellpadding=\"3\">\r\n";
    int rank = 1;
    for (const auto& m : Movies()) {
        // The identifier ends the link's address, so it runs straight into the link text.
        body += "<tr><td>" + std::to_string(rank++) + ".</td><td><A HRef=\"/shop?d=hv&cf=info&id=" + std::string(m.id) +
                "\">" + m.title + "</A></td><td>" + m.gross + "</td></tr>\r\n";
    }
    body += "</table>\r\n";
    return {200, "text/html", Page("Weekend Box Office", body)};
}

// The id is trimmed and matched exactly against the ten-digit ids. An unknown id gets a 200 page
// saying so, not an error status.
PageReply MoviePage(const Query& q, const std::string& host, const std::string& boxOfficeBasePath) {
    const auto it = q.find("id");
    const std::string id = it == q.end() ? std::string() : text::Trim(it->second);
    const Movie* movie = nullptr;
    for (const auto& m : Movies()) {
        if (id == m.id) movie = &m;
    }
    if (!movie) {
        return {200, "text/html",
                Page("Movie not found", "<h2>Movie not found</h2><p>No movie with that number.</p>\r\n")};
    }
    // The page must hold the parameter's name only inside the video call: the client reads up to
    // its first occurrence.
    const std::string js =
        "<script>function rs(name, url, features) { window.open(url.split('&' + '.spid=')[0], name, features); }"
        "</script>\r\n";
    const std::string trailer = "http://" + host + boxOfficeBasePath + "/trailer/" + movie->id + ".html";
    std::string body = js + "<h2>" + movie->title + "</h2>\r\n<p>Rated " + movie->rating + ", " +
                       std::to_string(movie->minutes) + " minutes. Weekend gross " + movie->gross + ".</p>\r\n";
    body += "<p><a href='javascript: rs(\"videoWin\",\"" + trailer +
            "&.spid=7421\",\"width=440,height=380\")'>Play the trailer</a></p>\r\n";
    return {200, "text/html", Page(std::string(movie->title) + " - Trailer", body)};
}

// Same id lookup as MoviePage, but here an unknown id is a 404.
PageReply TrailerPage(const std::string& movieId) {
    const Movie* movie = nullptr;
    for (const auto& m : Movies()) {
        if (movieId == m.id) movie = &m;
    }
    if (!movie) return {404, "text/html", Page("Not found", "<p>No trailer.</p>\r\n")};
    // The map window shows the part of the page 9 px from the left and 63 px from the top.
    std::string body =
        "<div style=\"height:63px;font:12px sans-serif\">Trailer</div>\r\n"
        "<div style=\"position:absolute;left:9px;top:63px;width:420px;height:357px;background:#000\">\r\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"420\" height=\"357\" viewBox=\"0 0 420 357\">\r\n"
        "<rect width=\"420\" height=\"357\" fill=\"#05070f\"/>\r\n"
        "<circle cx=\"210\" cy=\"150\" r=\"30\" fill=\"#f4d27a\" opacity=\"0.8\">"
        "<animate attributeName=\"r\" values=\"20;140;20\" dur=\"6s\" repeatCount=\"indefinite\"/>"
        "<animate attributeName=\"opacity\" values=\"0.9;0.1;0.9\" dur=\"6s\" repeatCount=\"indefinite\"/></circle>\r\n"
        "<text x=\"210\" y=\"160\" font-family=\"sans-serif\" font-size=\"24\" fill=\"#fff\" text-anchor=\"middle\">" +
        HtmlEscape(movie->title) +
        "</text>\r\n"
        "<text x=\"210\" y=\"200\" font-family=\"sans-serif\" font-size=\"13\" fill=\"#bbb\" text-anchor=\"middle\">"
        "Now showing on your flight</text>\r\n"
        "<rect x=\"0\" y=\"340\" width=\"0\" height=\"4\" fill=\"#e33\">"
        "<animate attributeName=\"width\" from=\"0\" to=\"420\" dur=\"30s\" repeatCount=\"indefinite\"/></rect>\r\n"
        "</svg></div>\r\n";
    // Built without Page so the body can carry margin:0, which keeps the 63 px header and the
    // trailer box exactly at those offsets.
    return {200, "text/html",
            "<html><head><title>" + HtmlEscape(movie->title) +
                " - trailer</title></head><body style=\"margin:0;background:#222;color:#ddd\">\r\n" + body +
                "</body></html>\r\n"};
}

// ---------------------------------------------------------------------------------------------
// Map

double MapWidthMiles(int zoom) {
    // Index 0 is 1000 mi; indexes 7 to 9 are feet divided by 5280, so 1800 ft is about 0.341 mi.
    // Out-of-range zooms are clamped, so -1 acts as 0 and 12 as 9.
    static const double widths[] = {1000, 300, 100, 40, 10, 4.5, 1, 1800.0 / 5280, 900.0 / 5280, 300.0 / 5280};
    if (zoom < 0) zoom = 0;
    if (zoom > 9) zoom = 9;
    return widths[zoom];
}

PageReply MapPage(const Query& q) {
    // Indexed by the same zoom as MapWidthMiles.
    static const char* const captions[] = {">300mi", "300mi", "100mi",  "40mi",  "10mi",
                                           "4-5mi",  "1mi",   "1800ft", "900ft", "300ft"};
    const auto get = [&](const char* k) {
        const auto it = q.find(k);
        return it == q.end() ? std::string() : text::Trim(it->second);
    };
    const std::string latText = get("latitude");
    const std::string lonText = get("longitude");
    const std::string zoomText = get("zoom");
    // A missing zoom means 0; a given value is truncated to int and clamped to 0..9.
    int zoom = zoomText.empty() ? 0 : static_cast<int>(text::Val(zoomText));
    zoom = std::max(0, std::min(9, zoom));
    const double lat0 = text::Val(latText);
    const double lon0 = text::Val(lonText);
    // Both coordinates must be given and lie within ±90 and ±180; otherwise the page only asks for
    // them, in the same box.
    const bool havePosition = !latText.empty() && !lonText.empty() && std::fabs(lat0) <= 90 && std::fabs(lon0) <= 180;

    // The client crops the page to the part 173 px from the left and 240 px from the top.
    std::string page =
        "<html><head><title>Public Maps</title></head>\r\n"
        "<body style=\"margin:0;font:12px sans-serif;background:#eee\">\r\n"
        "<div style=\"height:60px;background:#2b4a7a;color:#fff;font-size:20px;padding:8px\">Public Maps</div>\r\n"
        "<div style=\"position:absolute;left:8px;top:80px;width:150px\">Latitude " +
        HtmlEscape(latText) + "<br>Longitude " + HtmlEscape(lonText) + "<br>Zoom " + std::to_string(zoom) + " (" +
        HtmlEscape(captions[zoom]) + ")</div>\r\n";
    if (!havePosition) {
        page +=
            "<div style=\"position:absolute;left:173px;top:240px;width:420px;height:357px;background:#fff\">"
            "<p>Please give a latitude and a longitude in decimal degrees.</p></div>\r\n</body></html>\r\n";
        return {200, "text/html", page};
    }

    // The same size as the trailer box and as the area the client crops to.
    constexpr int W = 420;
    constexpr int H = 357;
    const double widthMi = MapWidthMiles(zoom);
    // Zoom 2 (100 mi across) gives 4.2 px per mile.
    const double pxPerMi = W / widthMi;
    const double miPerDegLat = 69.05;
    // East-west miles per degree shrink with the cosine of the latitude; the 0.01 floor keeps
    // halfLon finite at the poles.
    const double miPerDegLon = std::max(0.01, 69.17 * std::cos(lat0 * 3.14159265358979 / 180.0));
    // A simple projection that puts the given position at the middle of the view; Y subtracts
    // because SVG y grows downward.
    const auto X = [&](double lon) { return W / 2.0 + (lon - lon0) * miPerDegLon * pxPerMi; };
    const auto Y = [&](double lat) { return H / 2.0 - (lat - lat0) * miPerDegLat * pxPerMi; };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H << "\" viewBox=\"0 0 " << W
        << " " << H << "\">\r\n<rect width=\"" << W << "\" height=\"" << H << "\" fill=\"#cfe3f5\"/>\r\n";
    // Graticule at a round step of degrees that gives a few lines across the view.
    const double spanDeg = widthMi / miPerDegLat;
    // Picks the first step that gives at least three lines across the view's width, measured in
    // degrees of latitude: at zoom 2 spanDeg is 100/69.05, about 1.45, and 0.2 is the first step
    // reaching it, with 7.2 lines. If none qualifies, the last step, 0.0002, is kept.
    double step = 10;
    for (double s : {10.0, 5.0, 2.0, 1.0, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001, 0.0005, 0.0002}) {
        step = s;
        if (spanDeg / s >= 3) break;
    }
    // Enough decimals to show the step: 0.2 gives 1, 0.05 gives 2, and steps of 1 or more give 0.
    // The 1e-9 keeps an exact power of ten such as 0.1 from getting an extra decimal.
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    const auto degrees = [&](double v, char pos, char neg) {
        char buf[48];
        // The degree sign is written as an entity, and the hemisphere letter replaces the minus
        // sign.
        std::snprintf(buf, sizeof buf, "%.*f&#176;%c", decimals, std::fabs(v), v < 0 ? neg : pos);
        return std::string(buf);
    };
    std::ostringstream lines;
    std::ostringstream labels;
    // Half the view's height and width in degrees, converted from pixels via miles.
    const double halfLat = H / pxPerMi / miPerDegLat / 2;
    const double halfLon = W / pxPerMi / miPerDegLon / 2;
    // Starts at the multiple of step at or below the lower edge, so the first line may lie just
    // outside the view.
    for (long i = std::lround(std::floor((lat0 - halfLat) / step)); i * step <= lat0 + halfLat; ++i) {
        const double y = Y(i * step);
        lines << "<line x1=\"0\" x2=\"" << W << "\" y1=\"" << y << "\" y2=\"" << y << "\"/>";
        labels << "<text x=\"3\" y=\"" << y - 2 << "\">" << degrees(i * step, 'N', 'S') << "</text>";
    }
    for (long i = std::lround(std::floor((lon0 - halfLon) / step)); i * step <= lon0 + halfLon; ++i) {
        const double x = X(i * step);
        lines << "<line y1=\"0\" y2=\"" << H << "\" x1=\"" << x << "\" x2=\"" << x << "\"/>";
        labels << "<text x=\"" << x + 2 << "\" y=\"11\">" << degrees(i * step, 'E', 'W') << "</text>";
    }
    svg << "<g stroke=\"#8aa7c2\" stroke-width=\"0.6\">" << lines.str() << "</g>\r\n"
        << "<g font-family=\"sans-serif\" font-size=\"9\" fill=\"#6a87a2\">" << labels.str() << "</g>\r\n";
    // Airports of the built-in table that lie in view.
    for (const auto& a : Airports()) {
        const double x = X(a.lon);
        const double y = Y(a.lat);
        // Airports up to 20 px outside the view are kept, so a marker on the edge still shows in
        // part.
        if (x < -20 || x > W + 20 || y < -20 || y > H + 20) continue;
        svg << "<rect x=\"" << x - 3 << "\" y=\"" << y - 3 << "\" width=\"6\" height=\"6\" fill=\"#555\"/>"
            << "<text x=\"" << x + 5 << "\" y=\"" << y - 4 << "\" font-family=\"sans-serif\" font-size=\"10\" "
            << "fill=\"#333\">" << a.icao << "</text>\r\n";
    }
    // The aircraft at the centre.
    svg << "<g transform=\"translate(" << W / 2 << "," << H / 2 << ")\">"
        << "<circle r=\"9\" fill=\"none\" stroke=\"#d22\" stroke-width=\"2\"/>"
        << "<path d=\"M0,-6 L2,2 L7,4 L2,4 L1,8 L0,7 L-1,8 L-2,4 L-7,4 L-2,2 Z\" fill=\"#d22\"/></g>\r\n";
    // Scale bar of a quarter of the view's width, and the zoom.
    const double barMi = widthMi / 4;
    // Zoom 0 gives "250 mi"; zoom 6 gives 0.25 mi, shown as "1320 ft". The bar is W/4 = 105 px
    // wide, matching its label.
    const std::string barText = barMi >= 1 ? Fmt("%.0f mi", barMi) : Fmt("%.0f ft", barMi * 5280);
    svg << "<rect x=\"8\" y=\"" << H - 40 << "\" width=\"" << W / 4 << "\" height=\"4\" fill=\"#333\"/>"
        << "<text x=\"8\" y=\"" << H - 44 << "\" font-family=\"sans-serif\" font-size=\"11\" fill=\"#333\">" << barText
        << "</text>\r\n"
        << "<rect x=\"0\" y=\"" << H - 26 << "\" width=\"" << W << "\" height=\"26\" fill=\"#ffffff\" "
        << "opacity=\"0.85\"/>"
        << "<text x=\"8\" y=\"" << H - 9 << "\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#222\">Zoom " << zoom
        << " (" << HtmlEscape(captions[zoom]) << ")   " << Fmt("%.4f", lat0) << ", " << Fmt("%.4f", lon0)
        << "</text>\r\n</svg>";

    // The map sits in the box at the offsets the client crops to, sized W by H.
    page += "<div id=\"map\" style=\"position:absolute;left:173px;top:240px;width:" + std::to_string(W) +
            "px;height:" + std::to_string(H) + "px\">\r\n" + svg.str() + "\r\n</div>\r\n</body></html>\r\n";
    return {200, "text/html", page};
}

}  // namespace fw::standin
