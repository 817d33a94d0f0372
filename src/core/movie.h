#pragma once
// The in-flight movie: when it starts, which one, how long it has run, and its trailer. The
// monitor's in-flight step writes it (with what the box-office pages gave, through info).
#include <cstdint>
#include <string>

namespace fw {

struct Movie {
    std::int16_t reportsUntilMovie = 0;  // reports to wait before the movie; 999 = not yet drawn
    std::int32_t minutesRunning = 0;
    std::string startedAt;  // the start as shown, empty while none runs
    std::string title;
    bool over = false;
    std::string boxOfficeId;     // the box office's identifier of the title
    std::string trailerAddress;  // "N/A" when there is none
};

}  // namespace fw
