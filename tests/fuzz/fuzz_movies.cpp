// The box-office list and a movie's page as the service may send them: a movie is picked or none,
// and a trailer address is a web page or "N/A".
#include <cstdlib>

#include "fuzz_input.h"
#include "info/movies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fw::fuzz::Parts(data, size, 3);
    fw::fuzz::FuzzApp f;
    auto& http = f.t.p.webPages;
    http.reply(fw::info::BoxOfficeListAddress(f.app), {parts[0]});
    http.reply("http://movies.test/shop", {parts[1]});
    for (char c : parts[2]) f.t.p.random.values.push_back(static_cast<unsigned char>(c) / 256.0);
    std::string title, id, trailer;
    fw::info::FetchTopMovies(f.app, title, id);
    fw::info::FetchMovieTrailer(f.app, id.empty() ? parts[2] : id, trailer);
    if (trailer != "N/A" && !trailer.empty() && !fw::info::IsWebAddress(trailer)) std::abort();
    return 0;
}
