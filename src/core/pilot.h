#pragma once
// The pilot: the credentials as typed in (and stored), the pilot number the server gave, and
// whether the server accepted the login. The account subsystem writes it; reports read it.
#include <cstdint>
#include <string>

namespace fw {

struct Pilot {
    std::string userName;
    std::string password;
    std::int16_t pilotNumber = 0;  // 16 bits: a stored number beyond them cannot be read
    bool verified = false;
    bool startingMonitoring = false;  // Start is verifying the login: no bids refresh, no greeting
};

}  // namespace fw
