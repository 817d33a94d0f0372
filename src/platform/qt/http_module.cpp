/*
 * Exports one entry point whose table makes libcurl-backed clients, so the program reaches curl
 * only through this loaded module.
 */
#include "platform/qt/http_module.h"

#include <QtGlobal>

#include "platform/curl/curl_http.h"

namespace {

fw::platform::GatedHttpClient* Create(std::function<void()> yield) {
    return new fw::platform::CurlHttpClient(std::move(yield));
}

constexpr fw::platform::HttpModule kModule{Create};

}  // namespace

extern "C" Q_DECL_EXPORT const fw::platform::HttpModule* flightwire_http_module() {
    return &kModule;
}
