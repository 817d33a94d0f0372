#pragma once
// The organisation server's pages and the markers read from them.
namespace fw::account {

inline constexpr const char* kLoginPage = "/Operations/flightwire/main.asp";
inline constexpr const char* kLoginUser = "?username=";
inline constexpr const char* kLoginPassword = "&pswrd=";
inline constexpr const char* kPilotNumberMarker = ">Pilot Number: <b>";
using platform::kStatusOK;
inline constexpr const char* kUnavailable =
    "Sorry, but it appears the Skyvale website is currently unavailable.\r\nPlease try again later.";

}  // namespace fw::account
