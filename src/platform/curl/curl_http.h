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

class CurlHttpClient : public HttpClient {
public:
    // yield runs while a request waits (the event loop's yield); it may be empty.
    explicit CurlHttpClient(std::function<void()> yield = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void cancel() override;
    void setTimeoutSeconds(int seconds) override { timeout_ = seconds < 0 ? 0 : seconds; }
    int timeoutSeconds() const override { return timeout_; }
    std::string fetch(const std::string& url) override;
    std::string responseHeaders() const override { return headers_; }
    bool stillExecuting() const override { return gate_.busy(); }

    // Redirects are not followed unless asked: the client reports what the server answered.
    void setFollowRedirects(bool on) { followRedirects_ = on; }
    // The connect time-out in seconds that applies whatever the request time-out.
    void setConnectTimeoutSeconds(int seconds) { connectTimeout_ = seconds; }
    // The error text of the last fetch ("" after success), for messages and tests.
    const std::string& lastError() const { return error_; }

private:
    std::function<void()> yield_;
    std::string headers_;
    std::string error_;
    int timeout_ = 0;
    int connectTimeout_ = 30;
    bool followRedirects_ = false;
    RequestGate gate_;
};

}  // namespace fw::platform
