#pragma once
// The weather at the destination as the weather page gave it. Info writes it; the ground-time
// display shows it while airborne.
#include <string>

namespace fw {

struct Weather {
    std::string destinationWeather;  // one line, empty until fetched
};

}  // namespace fw
