#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace fw::platform {

// The status line of a good reply, as the callers look for it in the response headers.
inline constexpr const char* kStatusOK = "HTTP/1.1 200 OK";

// The largest reply body taken, by every web client. The airline's pages are a few kB and its
// download files well under a megabyte; a longer reply is a broken or hostile server and counts as
// a failed request, rather than growing in memory until the time-out.
inline constexpr std::size_t kMaxReplyBytes = 8 * 1024 * 1024;

// The bookkeeping every web client keeps around its transfers: one request at a time, as the
// transfer control allows (a fetch asked for by a handler while another one waits gets nothing and
// leaves the waiting one alone), and cancel by number (the newest fetch owns the headers and error).
class RequestGate {
public:
    static constexpr const char* kBusy = "Still executing last request";
    // Opens a fetch: its number, or 0 while another one still runs.
    std::uint64_t open() { return running_ > 0 ? 0 : ++started_; }
    void transferStarted() { ++running_; }
    void transferEnded() { --running_; }  // ended, not cancelled
    void cancel() {
        cancelledUpTo_ = started_;
        running_ = 0;
    }
    bool cancelled(std::uint64_t id) const { return id <= cancelledUpTo_; }
    bool newest(std::uint64_t id) const { return id == started_; }
    bool busy() const { return running_ > 0; }

private:
    int running_ = 0;                  // fetches in progress that were not cancelled
    std::uint64_t started_ = 0;        // fetches started so far
    std::uint64_t cancelledUpTo_ = 0;  // fetches started up to this number are cancelled
};

// A blocking web client (the main window's Inet1 and InetFTP). While a request runs, pending
// window events are served (yields), so handlers may run meanwhile.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Cancels the request in progress, if any.
    virtual void cancel() = 0;
    // Request time-out in seconds; 0 means the client's own default.
    virtual void setTimeoutSeconds(int seconds) = 0;
    virtual int timeoutSeconds() const = 0;
    // Fetches an address by GET and returns the whole body (bytes, as received); an empty text
    // when nothing came back (refused, timed out, cancelled).
    virtual std::string fetch(const std::string& url) = 0;
    // The response headers of the last fetch as one text: the real status line first
    // ("HTTP/1.1 200 OK"), then each header line, CR LF separated. Empty when none arrived.
    virtual std::string responseHeaders() const = 0;
    // Whether a request is still running (for the callers' busy-wait loops).
    virtual bool stillExecuting() const = 0;
};

// What the hosts' web clients share: the request gate, the settings of a request, and the headers
// and error text of the newest fetch. A host's client moves the bytes in transfer().
class GatedHttpClient : public HttpClient {
public:
    // yield runs while a request waits (the event loop's yield); it may be empty.
    explicit GatedHttpClient(std::function<void()> yield) : yield_(std::move(yield)) {}
    GatedHttpClient(const GatedHttpClient&) = delete;
    GatedHttpClient& operator=(const GatedHttpClient&) = delete;

    void cancel() override { gate_.cancel(); }
    void setTimeoutSeconds(int seconds) override { timeout_ = seconds < 0 ? 0 : seconds; }
    int timeoutSeconds() const override { return timeout_; }
    std::string fetch(const std::string& url) final {
        const std::uint64_t id = gate_.open();
        if (id == 0) {
            error_ = RequestGate::kBusy;
            return {};
        }
        headers_.clear();
        error_.clear();
        return transfer(url, id);
    }
    std::string responseHeaders() const override { return headers_; }
    bool stillExecuting() const override { return gate_.busy(); }

    // Redirects are not followed unless asked: the client reports what the server answered.
    void setFollowRedirects(bool on) { followRedirects_ = on; }
    // The connect time-out in seconds that applies whatever the request time-out.
    void setConnectTimeoutSeconds(int seconds) { connectTimeout_ = seconds; }
    // The error text of the last fetch ("" after success), for messages and tests.
    const std::string& lastError() const { return error_; }

protected:
    // Runs fetch number id, opened at the gate; sets headers_ and error_ while it is the newest.
    virtual std::string transfer(const std::string& url, std::uint64_t id) = 0;

    std::function<void()> yield_;
    std::string headers_;
    std::string error_;
    int timeout_ = 0;
    int connectTimeout_ = 30;
    bool followRedirects_ = false;
    RequestGate gate_;
};

}  // namespace fw::platform
