// The airport weather page as the weather service may send it.
#include "fuzz_input.h"
#include "info/info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fw::fuzz::FuzzApp f;
    f.t.p.webPages.reply("http://weather.test/weather/current/",
                         {std::string(reinterpret_cast<const char*>(data), size)});
    fw::info::FetchAirportWeather(f.app, "KPDX");
    return 0;
}
