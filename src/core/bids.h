#pragma once
// The pilot's open bids as the server listed them, and the caption of the flight type chosen. The
// account writes it (login and flight type); Start and the tick read it.
#include <array>
#include <cstdint>
#include <string>

namespace fw {

struct Bids {
    std::int16_t count = 0;
    std::array<std::string, 10> entries{};
    std::string flightTypeCaption;  // the data frame's caption: the type, and the bid on bid flights
};

}  // namespace fw
