#pragma once
// The pages of the stand-in server, as plain functions of the request.
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "web_text.h"

namespace fw::standin {

struct PageRequest {
    std::string method;
    std::string rawTarget;  // as it arrived
    std::string path;       // decoded
    std::string lowerPath;  // decoded, lower case: the airline's server ignores case in paths
    Query query;
    std::string host;  // "127.0.0.1:8610", for absolute addresses in pages
};

struct PageReply {
    int status = 200;
    std::string contentType = "text/html";
    std::string body;
};

// Public services.
PageReply TimeDistancePage(const Query& q);
// Station: the code from the address ("KJFK" of "KJFK.html"); the observation changes by the hour.
PageReply WeatherPage(const std::string& station, std::time_t now);
PageReply BoxOfficeListPage();
PageReply MoviePage(const Query& q, const std::string& host, const std::string& boxOfficeBasePath);
PageReply TrailerPage(const std::string& movieId);
PageReply MapPage(const Query& q);

// "h:mm" of a whole number of minutes.
std::string HoursMinutes(long minutes);

// Statute miles across the map view at each zoom index the map window offers (0..9).
double MapWidthMiles(int zoom);

struct Movie {
    const char* id;  // ten digits
    const char* title;
    const char* rating;
    int minutes;
    const char* gross;
};
const std::vector<Movie>& Movies();

}  // namespace fw::standin
