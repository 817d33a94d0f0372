#pragma once
// The socket side of the stand-in server. cpp-httplib parses requests, routes them and writes the
// replies; this front owns each connection first, so that it can read the request line as it
// arrived (older clients send raw spaces in query values), log it, and play the faults that a
// well-behaved HTTP library cannot: drop the connection, hold it open, delay, or answer with an
// HTTP/1.0 status line.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>

namespace fw::standin {

// The request line as it arrived on the wire.
struct RawRequest {
    std::string method;
    std::string target;  // raw: spaces, "%" escapes and all
    std::string version;
};

enum class FaultAction { None, Drop, Hang, Reset };

// What the front does with one request before the pages see it.
struct FrontDecision {
    FaultAction action = FaultAction::None;
    int delaySeconds = 0;
    bool http10 = false;
    bool loseReply = false;  // serve the request, then close without sending the reply
};

class HttpFront : public httplib::Server {
public:
    using Decide = std::function<FrontDecision(const RawRequest&)>;
    // Called once per request line, before any byte of the reply leaves: the status code, or
    // "DROP" / "HANG" / "RESET" / "LOST" for the faults that send none.
    using LogLine = std::function<void(const RawRequest&, const std::string& status)>;

    // The header through which the pages receive the raw request target.
    static constexpr const char* kRawTargetHeader = "X-Standin-Raw-Target";

    HttpFront(Decide decide, LogLine log);

    // Ends every held or delayed connection and stops listening.
    void shutdown();
    bool stopping() const;

private:
    bool process_and_close_socket(socket_t sock) override;

    Decide decide_;
    LogLine log_;
    std::atomic<bool> stopping_{false};
};

// Splits "METHOD target VERSION": the target is everything between the first and the last space,
// so raw spaces inside it survive.
RawRequest ParseRequestLine(const std::string& line);

}  // namespace fw::standin
