#pragma once
// The web client on libcurl. A request runs on the calling (user-interface) thread through a multi
// handle, and the thread yields to pending window events while it waits, so a handler may run
// meanwhile and may cancel the request. Never throws.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/http.h"

namespace fw::platform {

class CurlHttpClient : public GatedHttpClient {
public:
    // yield runs while a request waits (the event loop's yield); it may be empty.
    explicit CurlHttpClient(std::function<void()> yield = {});
    ~CurlHttpClient() override;

private:
    std::string transfer(const std::string& url, std::uint64_t id) override;
};

}  // namespace fw::platform
