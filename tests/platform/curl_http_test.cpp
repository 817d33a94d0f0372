// The web client against servers on the loopback address, started here.
#include "platform/curl/curl_http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace fw::platform {
namespace {

// A cpp-httplib server on 127.0.0.1 and a free port, stopped at the end.
class LoopbackServer {
public:
    // Binds a free loopback port in the constructor, so url() is valid before start(). Handlers
    // are registered between construction and start().
    LoopbackServer() { port_ = server.bind_to_any_port("127.0.0.1"); }
    void start() {
        // Listens on its own thread and spins until the server runs, so a request made right after
        // start() does not race the listener.
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return; without it the join would wait forever.
    ~LoopbackServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
};

// A server that answers one connection with raw bytes, then closes it: status lines as an old
// server writes them, or a connection dropped before or during the reply.
class RawServer {
public:
    // Port 0 lets the system choose a free port; getsockname then reads that port back for url().
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 1);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // The thread serves exactly one connection.
        thread_ = std::thread([this] {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            std::string request;
            // Reads only up to the blank line that ends the request headers, or until the client
            // closes.
            while (request.find("\r\n\r\n") == std::string::npos) {
                auto n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            // An empty reply means closing without a byte. MSG_NOSIGNAL keeps a client that has
            // already gone from raising SIGPIPE.
            if (!reply_.empty()) send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            close(c);
        });
    }
    // Shutting down the listening socket makes a still-waiting accept fail, so the thread returns
    // and the join does not hang when no client came.
    ~RawServer() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A reply that holds back until the test lets it go.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    // The wait is capped at 30 seconds, so a handler never released cannot hold the server
    // forever.
    void wait() {
        std::unique_lock lock(m);
        cv.wait_for(lock, std::chrono::seconds(30), [this] { return open; });
    }
    // The flag is set under the lock before notifying, so a waiter cannot miss it.
    void release() {
        {
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
    }
};

TEST(CurlHttpTest, ReturnsTheBodyAsBytesAndTheHeadersWithTheStatusLine) {
    LoopbackServer s;
    // A 16-byte body: "line1\r\n" (7), "10" (2), one byte above 127, " N" (2), a NUL and "end"
    // (3). The explicit length keeps the bytes after the NUL.
    const std::string bytes = std::string("line1\r\n10\xB0 N\0end", 16);
    s.server.Get("/page.asp", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "text/html");
        res.set_header("X-Marker", "yes");
    });
    s.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("Not here", "text/plain");
    });
    s.start();

    int yields = 0;
    // The callback given to the constructor runs while a request is waiting.
    CurlHttpClient client([&] { ++yields; });
    EXPECT_EQ(client.fetch(s.url("/page.asp")), bytes);
    const std::string h = client.responseHeaders();
    EXPECT_EQ(h.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << h;
    EXPECT_NE(h.find("\r\nX-Marker: yes\r\n"), std::string::npos) << h;
    EXPECT_NE(h.find("Content-Length: 16\r\n"), std::string::npos) << h;
    EXPECT_EQ(h.find("\r\n\r\n"), std::string::npos);  // no blank line
    EXPECT_FALSE(client.stillExecuting());

    // An error page comes back as the server sent it; its status line tells what happened.
    EXPECT_EQ(client.fetch(s.url("/missing")), "Not here");
    EXPECT_EQ(client.responseHeaders().rfind("HTTP/1.1 404 Not Found\r\n", 0), 0u);
}

// An HTTP/1.0 status line is kept exactly as sent; the headers end with the last header's CR LF.
TEST(CurlHttpTest, ReportsTheStatusLineAsTheServerWroteIt) {
    RawServer s("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n[No Errors- data entered successfully]");
    CurlHttpClient client;
    EXPECT_EQ(client.fetch(s.url()), "[No Errors- data entered successfully]");
    EXPECT_EQ(client.responseHeaders(), "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n");
}

// The first reply closes at once; the second announces 100 bytes but sends 11.
TEST(CurlHttpTest, DroppedConnectionsGiveNothing) {
    const std::string replies[] = {
        "",                                                           // closed before any reply
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part",  // closed in the middle
    };
    for (const auto& reply : replies) {
        RawServer s(reply);
        CurlHttpClient client;
        EXPECT_EQ(client.fetch(s.url()), "");
        EXPECT_FALSE(client.lastError().empty());
        EXPECT_FALSE(client.stillExecuting());
    }
    CurlHttpClient client;
    // A refused connection also gives an empty body and empty headers.
    EXPECT_EQ(client.fetch("http://127.0.0.1:1/refused"), "");
    EXPECT_EQ(client.responseHeaders(), "");
}

// A reply of exactly kMaxReplyBytes succeeds, and one byte more fails.
TEST(CurlHttpTest, AReplyLongerThanTheCapIsAFailedRequest) {
    const std::string full(kMaxReplyBytes, 'x');
    const std::string over = full + "y";
    LoopbackServer s;
    s.server.Get("/full",
                 [&](const httplib::Request&, httplib::Response& res) { res.set_content(full, "text/plain"); });
    s.server.Get("/over",
                 [&](const httplib::Request&, httplib::Response& res) { res.set_content(over, "text/plain"); });
    s.start();
    CurlHttpClient client;
    EXPECT_EQ(client.fetch(s.url("/full")), full);
    EXPECT_EQ(client.lastError(), "");

    struct Case {
        const char* what;
        std::function<std::string(CurlHttpClient&)> fetch;
    } cases[] = {
        {"announced length", [&](CurlHttpClient& c) { return c.fetch(s.url("/over")); }},
        {"no length, read until the server closes",
         [&](CurlHttpClient& c) {
             // With no Content-Length, the cap has to be hit while reading until the server
             // closes.
             RawServer raw("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n[No Errors- data entered successfully]" +
                           over);
             return c.fetch(raw.url());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fetch(client), "");
        // On an over-long reply the headers are cleared as well as the body.
        EXPECT_EQ(client.responseHeaders(), "");  // as if nothing came back
        EXPECT_NE(client.lastError().find("reply larger than"), std::string::npos) << client.lastError();
        EXPECT_FALSE(client.stillExecuting());
    }
    // After a failed request the client still serves the next one.
    EXPECT_EQ(client.fetch(s.url("/full")).size(), full.size());  // and the next request is served
}

TEST(CurlHttpTest, GivesUpAtTheTimeOutAndServesWindowEventsMeanwhile) {
    // Declared before the server, the gate is destroyed after it.
    Gate gate;  // outlives the server, whose handler may still be leaving gate.wait() as the test ends
    LoopbackServer s;
    s.server.Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        gate.wait();
        res.set_content("late", "text/plain");
    });
    s.start();
    int yields = 0;
    CurlHttpClient client([&] { ++yields; });
    // A one-second timeout against a handler held for up to 30 seconds.
    client.setTimeoutSeconds(1);
    EXPECT_EQ(client.timeoutSeconds(), 1);
    EXPECT_EQ(client.fetch(s.url("/hang")), "");
    // At least one yield shows the callback ran while the request waited.
    EXPECT_GT(yields, 0);
    // Releasing the gate lets the handler finish, so stopping the server does not wait on it.
    gate.release();
}

TEST(CurlHttpTest, AHandlerInsideAYieldCancelsTheRequest) {
    Gate gate;  // outlives the server, whose handler may still be leaving gate.wait() as the test ends
    LoopbackServer s;
    std::atomic<bool> arrived{false};
    s.server.Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        arrived = true;
        gate.wait();
        res.set_content("late", "text/plain");
    });
    s.server.Get("/quick",
                 [](const httplib::Request&, httplib::Response& res) { res.set_content("quick", "text/plain"); });
    s.start();

    CurlHttpClient* self = nullptr;
    bool wasExecuting = false;
    std::string nested, nestedAfterCancel;
    // The callback acts once only, after the server holds the /hang request and while the client
    // is still executing it.
    CurlHttpClient client([&] {
        if (!arrived || wasExecuting || !self->stillExecuting()) return;
        wasExecuting = true;
        // A second fetch during a running one returns empty.
        nested = self->fetch(s.url("/quick"));  // refused: one request at a time
        self->cancel();
        // After cancel, a new request is accepted even inside the outer request's yield.
        nestedAfterCancel = self->fetch(s.url("/quick"));  // the cancelled one no longer counts
    });
    self = &client;
    // The cancelled outer request returns an empty body.
    EXPECT_EQ(client.fetch(s.url("/hang")), "");
    EXPECT_TRUE(wasExecuting);
    EXPECT_EQ(nested, "");
    EXPECT_EQ(nestedAfterCancel, "quick");
    EXPECT_FALSE(client.stillExecuting());
    // The headers are those of the newest request.
    EXPECT_EQ(client.responseHeaders().rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    gate.release();
    // The client works normally afterwards.
    EXPECT_EQ(client.fetch(s.url("/quick")), "quick");
}

// By default the redirect is not followed, and the 302 response's headers are returned.
TEST(CurlHttpTest, FollowsRedirectsOnlyWhenAskedAndKeepsTheFinalHeaders) {
    LoopbackServer s;
    s.server.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
    s.server.Get("/new",
                 [](const httplib::Request&, httplib::Response& res) { res.set_content("moved", "text/plain"); });
    s.start();
    CurlHttpClient client;
    client.fetch(s.url("/old"));
    EXPECT_EQ(client.responseHeaders().rfind("HTTP/1.1 302 Found\r\n", 0), 0u);
    client.setFollowRedirects(true);
    EXPECT_EQ(client.fetch(s.url("/old")), "moved");
    const std::string h = client.responseHeaders();
    EXPECT_EQ(h.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    // When redirects are followed, only the final response's headers are kept.
    EXPECT_EQ(h.find("302"), std::string::npos);
}

}  // namespace
}  // namespace fw::platform
