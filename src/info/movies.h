#pragma once
#include <string>

#include "core/app.h"

namespace fw::info {

// Picks an in-flight movie from the box-office list: title and identifier, both empty on failure.
void FetchTopMovies(App& app, std::string& title, std::string& movieId);
// The trailer address of a movie, "N/A" on failure.
void FetchMovieTrailer(App& app, const std::string& movieId, std::string& trailerAddress);
// Opens the box-office page of the current movie in the browser.
void picMovie_DblClick(App& app);

// The box-office list page.
std::string BoxOfficeListAddress(App& app);
// Whether an address read from a web page is a web page the trailer view may load (http or https).
bool IsWebAddress(const std::string& address);

}  // namespace fw::info
