#include "info/movies.h"

namespace fw::info {

// Not built yet.
void GetTop10Movies(App&, std::string& title, std::string& id) {
    title.clear();
    id.clear();
}
void GetMovieTrailer(App&, const std::string&, std::string& trailer) { trailer = "N/A"; }
void picMovie_DblClick(App&) {}

}  // namespace fw::info
