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

class WinHttpClient : public HttpClient {
public:
    // yield runs while a request waits (the event loop's yield); it may be empty.
    explicit WinHttpClient(std::function<void()> yield = {});
    WinHttpClient(const WinHttpClient&) = delete;
    WinHttpClient& operator=(const WinHttpClient&) = delete;

    void cancel() override;
    void setTimeoutSeconds(int seconds) override { timeout_ = seconds < 0 ? 0 : seconds; }
    int timeoutSeconds() const override { return timeout_; }
    std::string fetch(const std::string& url) override;
    std::string responseHeaders() const override { return headers_; }
    bool stillExecuting() const override { return gate_.busy(); }

    void setFollowRedirects(bool on) { followRedirects_ = on; }
    void setConnectTimeoutSeconds(int seconds) { connectTimeout_ = seconds; }
    // The reply size cap (kMaxReplyBytes unless a test asks for less).
    void setMaxReplyBytes(std::size_t bytes) { maxReplyBytes_ = bytes; }
    const std::string& lastError() const { return error_; }

private:
    std::function<void()> yield_;
    std::string headers_;
    std::string error_;
    int timeout_ = 0;
    int connectTimeout_ = 30;
    bool followRedirects_ = false;
    std::size_t maxReplyBytes_ = kMaxReplyBytes;
    RequestGate gate_;
};

}  // namespace fw::platform
