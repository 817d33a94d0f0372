#pragma once
// The web client (libcurl, with the TLS, Kerberos, LDAP... libraries it brings) as a module of its
// own (flightwire-http), loaded at the first request: start-up maps none of it.
#include <functional>

namespace fw::platform {

class GatedHttpClient;

struct HttpModule {
    // A new client; yield runs while a request waits. Deleted through its virtual destructor.
    GatedHttpClient* (*create)(std::function<void()> yield);
};

}  // namespace fw::platform

// The module's one entry point.
extern "C" const fw::platform::HttpModule* flightwire_http_module();
