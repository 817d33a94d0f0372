/*
 * Runs each accepted socket itself instead of leaving it to the library's own loop. Connection
 * buffers incoming bytes, so a request head can be read and its raw request line parsed before the
 * library sees anything. Connection then serves as the stream from which the library reads the
 * rewritten head and to which it writes the reply. For each request the decide callback picks a
 * fault: drop, reset and hang end the connection without a reply, while a delay, an HTTP/1.0
 * status line or a lost reply wrap the library's normal processing. Every wait polls in short
 * steps and checks the shared stopping flag, so shutdown ends held, delayed and idle connections
 * within about one step.
 */
#include "http_front.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "web_text.h"

namespace fw::standin {

namespace {

// Granularity of every wait, and so roughly the longest a held, delayed or waiting connection
// takes to notice shutdown.
constexpr int kPollStepMs = 100;
constexpr int kReadTimeoutMs = 5000;  // a request head must arrive within this
constexpr int kKeepAliveMs = 5000;    // an idle kept-alive connection is closed after this
constexpr size_t kMaxHeadBytes = 64 * 1024;

// Waits up to timeoutMs for the events, in steps of at most kPollStepMs, rechecking stopping
// between steps. Returns true as soon as poll reports anything (readiness, hang-up or error), and
// false on timeout, stop, or a poll error other than EINTR. A 5000 ms timeout is 50 steps, and an
// interrupted step still counts toward the total.
bool PollFor(int sock, short events, int timeoutMs, const std::atomic<bool>& stopping) {
    int waited = 0;
    while (!stopping) {
        pollfd p{sock, events, 0};
        const int step = std::min(kPollStepMs, timeoutMs - waited);
        if (step <= 0) return false;
        const int rc = ::poll(&p, 1, step);
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) return false;
        waited += step;
    }
    return false;
}

// Fills ip and port from an IPv4 or IPv6 address; for any other family ip comes out empty and port
// keeps its old value.
void IpAndPort(const sockaddr_storage& addr, std::string& ip, int& port) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
        inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
        inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf);
        port = ntohs(a->sin6_port);
    }
    ip = buf;
}

// One accepted connection: bytes read ahead of the parser sit in `in`.
class Connection : public httplib::Stream {
public:
    // The caller keeps the socket and closes it; stopping_ is a reference, so the flag must
    // outlive the connection.
    Connection(int sock, const std::atomic<bool>& stopping) : sock_(sock), stopping_(stopping) {}

    // Reads up to the end of the next request head. False when the peer closed, went quiet, sent
    // too much, or the server stops.
    bool readHead(std::string& head, int timeoutMs) {
        // Bytes after the blank line, such as a body or a pipelined request, stay in in_ for later
        // reads. The first wait uses the caller's timeout, which is the idle limit on a kept-alive
        // connection; every later wait, once bytes have started arriving, gets kReadTimeoutMs.
        while (true) {
            const auto end = in_.find("\r\n\r\n");
            if (end != std::string::npos) {
                head = in_.substr(0, end + 4);
                in_.erase(0, end + 4);
                return true;
            }
            // The limit is checked only while no terminator is buffered, so a head is refused once
            // more than 64 KiB pile up without one.
            if (in_.size() > kMaxHeadBytes) return false;
            if (!PollFor(sock_, POLLIN, timeoutMs, stopping_)) return false;
            char buf[4096];
            const ssize_t n = ::recv(sock_, buf, sizeof buf, 0);
            if (n <= 0) return false;
            in_.append(buf, static_cast<size_t>(n));
            timeoutMs = kReadTimeoutMs;
        }
    }

    // Holds the connection open, reading and discarding, until the peer closes or the server stops.
    void hold() {
        // Each wait lasts at most kPollStepMs so shutdown is seen promptly; a read of zero or an
        // error means the peer closed.
        while (!stopping_) {
            pollfd p{sock_, POLLIN, 0};
            const int rc = ::poll(&p, 1, kPollStepMs);
            if (rc < 0 && errno != EINTR) return;
            if (rc > 0) {
                char buf[4096];
                if (::recv(sock_, buf, sizeof buf, 0) <= 0) return;
            }
        }
    }

    // Puts the rewritten head back ahead of any leftover bytes, so the library reads it first and
    // the body after it.
    void pushFront(const std::string& bytes) { in_.insert(0, bytes); }

    // The next reply: its status line is logged before it is sent, and rewritten when asked.
    void beginReply(std::function<void(const std::string&)> onStatus, bool http10, bool discard) {
        // Called before each request is processed; clearing replyStarted_ makes the next write
        // count as the status line again.
        onStatus_ = std::move(onStatus);
        http10_ = http10;
        discard_ = discard;
        replyStarted_ = false;
    }
    bool replyStarted() const { return replyStarted_; }

    // Buffered bytes count as readable without touching the socket.
    bool is_readable() const override { return !in_.empty() || PollFor(sock_, POLLIN, kReadTimeoutMs, stopping_); }
    bool is_writable() const override { return PollFor(sock_, POLLOUT, kReadTimeoutMs, stopping_); }

    ssize_t read(char* ptr, size_t size) override {
        if (!in_.empty()) {
            const size_t n = std::min(size, in_.size());
            in_.copy(ptr, n);
            in_.erase(0, n);
            return static_cast<ssize_t>(n);
        }
        if (!PollFor(sock_, POLLIN, kReadTimeoutMs, stopping_)) return -1;
        return ::recv(sock_, ptr, size, 0);
    }

    // The first write is taken to begin with the status line: from "HTTP/1.1 200 OK" the three
    // characters at offset 9 give "200", and a first write under 12 bytes or not starting with
    // "HTTP/" logs "?". When the reply is to be lost, "LOST" is logged and every write reports
    // success without sending.
    ssize_t write(const char* ptr, size_t size) override {
        std::string rewritten;
        if (!replyStarted_) {
            replyStarted_ = true;
            const std::string_view head(ptr, size);
            std::string status = "?";
            if (head.size() >= 12 && head.substr(0, 5) == "HTTP/") status = std::string(head.substr(9, 3));
            if (onStatus_) onStatus_(discard_ ? "LOST" : status);
            // Replacing "HTTP/1.1" with "HTTP/1.0" keeps the length, so size is still right for
            // the rewritten copy.
            if (http10_ && head.substr(0, 9) == "HTTP/1.1 ") {
                rewritten.assign(ptr, size);
                rewritten.replace(0, 8, "HTTP/1.0");
                ptr = rewritten.data();
            }
        }
        if (discard_) return static_cast<ssize_t>(size);
        size_t sent = 0;
        // Loops until every byte is sent; MSG_NOSIGNAL makes a write to a closed peer return an
        // error instead of raising SIGPIPE. A timeout, a stop or a failed send yields -1.
        while (sent < size) {
            if (!PollFor(sock_, POLLOUT, kReadTimeoutMs, stopping_)) return -1;
            const ssize_t n = ::send(sock_, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) return -1;
            sent += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(size);
    }

    // If getpeername fails, ip and port are left as the caller passed them.
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) IpAndPort(addr, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) IpAndPort(addr, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    int sock_;
    const std::atomic<bool>& stopping_;
    std::string in_;
    std::function<void(const std::string&)> onStatus_;
    bool http10_ = false;
    bool discard_ = false;
    bool replyStarted_ = false;
};

}  // namespace

// "GET /a b.html HTTP/1.0" gives method "GET", target "/a b.html" and version "HTTP/1.0". A line
// with no space is all method; with exactly one space, everything after it is the target and
// version stays empty.
RawRequest ParseRequestLine(const std::string& line) {
    RawRequest r;
    const auto first = line.find(' ');
    const auto last = line.rfind(' ');
    if (first == std::string::npos) {
        r.method = line;
        return r;
    }
    r.method = line.substr(0, first);
    if (last == first) {
        r.target = line.substr(first + 1);
        return r;
    }
    r.target = line.substr(first + 1, last - first - 1);
    r.version = line.substr(last + 1);
    return r;
}

HttpFront::HttpFront(Decide decide, LogLine log) : decide_(std::move(decide)), log_(std::move(log)) {
    // Held connections each keep a worker, so the pool is larger than the library's default.
    new_task_queue = [] { return new httplib::ThreadPool(32); };
    // keep_alive_max_count_ caps how many requests process_and_close_socket serves on one
    // connection.
    set_keep_alive_max_count(100);
}

void HttpFront::shutdown() {
    stopping_ = true;
    stop();
}

// Also true once the library's listening socket is INVALID_SOCKET, which covers a stop() made
// without shutdown().
bool HttpFront::stopping() const {
    return stopping_ || svr_sock_ == INVALID_SOCKET;
}

// Serves up to keep_alive_max_count_ requests on one socket, consulting decide_ for each request
// line; without decide_ every request gets the default decision, which has no fault. Always
// returns true.
bool HttpFront::process_and_close_socket(socket_t sock) {
    Connection conn(sock, stopping_);
    const auto maxRequests = static_cast<int>(keep_alive_max_count_);
    for (int served = 0; served < maxRequests && !stopping(); ++served) {
        std::string head;
        if (!conn.readHead(head, served == 0 ? kReadTimeoutMs : kKeepAliveMs)) break;
        const auto lineEnd = head.find("\r\n");
        const RawRequest raw = ParseRequestLine(head.substr(0, lineEnd));
        const FrontDecision d = decide_ ? decide_(raw) : FrontDecision{};

        // Drop sends nothing: breaking out falls through to the shutdown and close below.
        if (d.action == FaultAction::Drop) {
            if (log_) log_(raw, "DROP");
            break;
        }
        if (d.action == FaultAction::Reset) {
            if (log_) log_(raw, "RESET");
            // A zero linger time makes the close send RST instead of FIN.
            const linger abort{1, 0};
            ::setsockopt(sock, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            ::close(sock);
            return true;
        }
        if (d.action == FaultAction::Hang) {
            if (log_) log_(raw, "HANG");
            // The worker stays busy here until the peer closes or the server stops.
            conn.hold();
            break;
        }
        if (d.delaySeconds > 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(d.delaySeconds);
            // Sleeps in kPollStepMs slices so shutdown can cut the delay short; a server that
            // stopped meanwhile closes without serving.
            while (!stopping() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kPollStepMs));
            }
            if (stopping()) break;
        }

        // The library sees a request line it can parse; the pages get the raw target beside it.
        conn.pushFront(raw.method + " " + CanonicalTarget(raw.target) + " " + raw.version + head.substr(lineEnd));
        conn.beginReply(
            [&](const std::string& status) {
                if (log_) log_(raw, status);
            },
            d.http10, d.loseReply);
        // HTTP/1.0 replies and lost replies always end the connection, as does the last request
        // allowed on it.
        const bool closeAfter = d.http10 || d.loseReply || served + 1 >= maxRequests;
        bool closed = false;
        const bool ok = process_request(conn, closeAfter, closed,
                                        [&](httplib::Request& req) { req.set_header(kRawTargetHeader, raw.target); });
        // A request the library finished without writing a byte still gets one log line, "NONE".
        if (!conn.replyStarted() && log_) log_(raw, "NONE");
        if (!ok || closed || closeAfter) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

}  // namespace fw::standin
