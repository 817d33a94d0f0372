#include "info/movies.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/text.h"
#include "core/settings_store.h"
#include "simdata/extraction.h"

namespace fw::info {

namespace {

constexpr const char* kListPage = "/boxoffice/latest/rank.html";
using platform::kStatusOK;
constexpr int kListPasses = 10;
constexpr long kIdLength = 10;  // the identifier that precedes each title in the list

// Cancels what the shared web client is doing and fetches a page into the movie working text;
// false when nothing usable came back.
bool FetchMoviePage(App& app, const std::string& address) {
    bool ok = false;
    Step(app, [&] { app.svc.webPages.cancel(); });
    Step(app, [&] {
        app.wt.txtTop10Movies.clear();
        app.wt.txtTop10Movies = app.svc.webPages.fetch(address);
        if (app.wt.txtTop10Movies.empty()) return;
        ok = text::Contains(app.svc.webPages.responseHeaders(), kStatusOK);
    });
    return ok;
}

}  // namespace

std::string BoxOfficeListAddress(App& app) {
    return app.cfg.boxOfficeBase + kListPage;
}

bool IsWebAddress(const std::string& address) {
    const std::string lower = text::LCase(address);
    return text::StartsWith(lower, "http://") || text::StartsWith(lower, "https://");
}

void FetchTopMovies(App& app, std::string& title, std::string& movieId) {
    title.clear();
    movieId.clear();
    if (!FetchMoviePage(app, BoxOfficeListAddress(app))) return;

    std::vector<std::string>& list = app.wt.lstTop10Movies;
    list.clear();
    std::string after;  // the previous entry's title: the next search starts past it
    for (int pass = 0; pass < kListPasses; ++pass) {
        Step(app, [&] {
            const simdata::Extraction found = simdata::Extract(app, "TopMovies", after, "</A>");
            const std::string& entry = found.value;
            // Past the last movie link the search finds no link and reads from the first "id=" of
            // the page, and a title not found again starts it over from the top: only text of a
            // movie link is kept, and each entry once.
            const bool fromLink = found.pos1 > 0;
            if (!entry.empty() && fromLink && std::find(list.begin(), list.end(), entry) == list.end())
                list.push_back(entry);
            after = text::Mid(entry, kIdLength + 1);
        });
    }

    // A new movie differs from the last one: the draw is among the other titles.
    std::vector<const std::string*> choices;
    Step(app, [&] {
        const std::string last = settings::GetSetting(app, settings::keys::kMovieTitle);
        for (const std::string& entry : list)
            if (text::Mid(entry, kIdLength + 1) != last) choices.push_back(&entry);
    });
    if (choices.empty()) return;
    Step(app, [&] {
        const double r = app.svc.random.next();
        auto i = static_cast<std::size_t>(r * static_cast<double>(choices.size()));
        if (i >= choices.size()) i = choices.size() - 1;
        title = text::Mid(*choices[i], kIdLength + 1);
        movieId = text::Left(*choices[i], kIdLength);
    });
}

void FetchMovieTrailer(App& app, const std::string& movieId, std::string& trailerAddress) {
    trailerAddress = "N/A";
    const std::string address = app.cfg.boxOfficeBase + "/shop?d=hv&id=" + movieId + "&cf=trailer";
    if (!FetchMoviePage(app, address)) return;
    Step(app, [&] {
        const std::string trailer = simdata::ExtractBetween(app, "MovieTrailer", "", "");
        // Only a web page goes to the trailer view, never a script or a local file.
        if (trailer.empty() || !IsWebAddress(trailer)) return;
        trailerAddress = trailer;
    });
}

void picMovie_DblClick(App& app) {
    Step(app, [&] { app.svc.shell.openUrl(BoxOfficeListAddress(app)); });
}

}  // namespace fw::info
