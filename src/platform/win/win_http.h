#pragma once
// The web client on WinHTTP, with the libcurl client's behaviour: the whole time-out, the connect
// time-out, cancel from a handler, redirects only when asked, the reply size cap. The request runs
// on a worker thread; the calling (user-interface) thread waits for it in short steps and yields to
// pending window events meanwhile. A cancelled or timed-out request is left to its worker, which
// stops at its next step and drops what it got. Never throws.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/http.h"

namespace fw::platform {

class WinHttpClient : public GatedHttpClient {
public:
    // yield runs while a request waits (the event loop's yield); it may be empty.
    explicit WinHttpClient(std::function<void()> yield = {}) : GatedHttpClient(std::move(yield)) {}
    // The reply size cap (kMaxReplyBytes unless a test asks for less).
    void setMaxReplyBytes(std::size_t bytes) { maxReplyBytes_ = bytes; }

private:
    std::string transfer(const std::string& url, std::uint64_t id) override;

    std::size_t maxReplyBytes_ = kMaxReplyBytes;
};

}  // namespace fw::platform
