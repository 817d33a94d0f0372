#pragma once
// The organisation's login page as the tests' web client answers it: the pilot's number and the
// open bids block.
#include <string>

namespace fw::test {

inline const char* kLoginPrefix = "http://sv.test/Operations/flightwire/main.asp?username=";

inline std::string PilotPage(const std::string& number, const std::string& bidsBlock) {
    return "<html><body><td>Welcome</td><p>Pilot Number: x</p><td>>Pilot Number: <b>" + number + "</b></td>\r\n" +
           bidsBlock + "</body></html>";
}

inline const std::string kBids =
    "[open bids]<table><tr><td>Route ID: <b>SV1234</b> Expires 12/20/2026</td></tr>\r\n"
    "<tr><td>Route ID: </td> Expires 12/21/2026</td></tr>\r\n"  // no route id: skipped
    "<tr><td>Route ID: <b>SV77=A</b> Expires 01/02/2027</td></tr></table>";

}  // namespace fw::test
