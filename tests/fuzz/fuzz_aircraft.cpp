// Aircraft identification over a fuzzed aircraft.cfg and aircraft title: the airline, flight
// number and cruise speed are read, asked for, or given up, but never hang or crash.
#include "fuzz_input.h"
#include "simdata/aircraft.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fw::fuzz::Parts(data, size, 3);
    fw::fuzz::FuzzApp f;
    f.t.p.files.put("C:\\FS2002\\Aircraft\\b737_400\\aircraft.cfg", parts[1]);
    if (!parts[2].empty()) f.t.p.files.put("C:\\FS2002\\Aircraft\\another\\Aircraft.cfg", parts[2]);
    std::string airline = "N/A", flightNumber = "N/A";
    fw::simdata::FindAirlineAndFlightNumber(f.app, parts[0], airline, flightNumber);
    // The same title again reads the folder found the first time.
    fw::simdata::FindAirlineAndFlightNumber(f.app, parts[0], airline, flightNumber);
    return 0;
}
