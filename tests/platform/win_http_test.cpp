// The WinHTTP client against the stand-in server on loopback. The test script starts the server
// with requests below "/held" left unanswered and names it in FLW_TEST_SERVER.
#include "platform/win/win_http.h"

#include <gtest/gtest.h>

#include <chrono>

#include "win_env.h"

namespace fw::platform {
namespace {

class WinHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = test::WinEnv(L"FLW_TEST_SERVER");
        if (base.empty()) GTEST_SKIP() << "FLW_TEST_SERVER names no stand-in server";
    }
    static double SecondsSince(std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    }
    std::string base;
};

TEST_F(WinHttpTest, ReturnsTheBodyAndTheHeadersWithTheStatusLine) {
    WinHttpClient client;
    const std::string body = client.fetch(base + "/control");
    EXPECT_NE(body.find("hang=1"), std::string::npos) << body;
    const std::string headers = client.responseHeaders();
    EXPECT_EQ(headers.rfind(kStatusOK + std::string("\r\n"), 0), 0u) << headers;
    EXPECT_NE(headers.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("\r\n\r\n"), std::string::npos);  // header lines only, no blank line
    EXPECT_EQ(client.lastError(), "");
    EXPECT_FALSE(client.stillExecuting());
}

TEST_F(WinHttpTest, GivesUpAtTheTimeOutAndServesWindowEventsMeanwhile) {
    int yields = 0;
    WinHttpClient client([&] { ++yields; });
    client.setTimeoutSeconds(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.fetch(base + "/held/page"), "");
    const double took = SecondsSince(start);
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 5.0);
    EXPECT_EQ(client.lastError(), "Timeout was reached");
    EXPECT_GT(yields, 10);
    EXPECT_FALSE(client.stillExecuting());
    // The next request is not held by the one left behind.
    EXPECT_NE(client.fetch(base + "/control"), "");
}

TEST_F(WinHttpTest, AHandlerInsideAYieldCancelsTheRequest) {
    int yields = 0;
    std::string nested;
    WinHttpClient* self = nullptr;
    WinHttpClient client([&] {
        if (++yields == 5) nested = self->fetch(base + "/control");  // one request at a time
        if (yields == 20) self->cancel();
    });
    self = &client;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.fetch(base + "/held/page"), "");  // no time-out set: only the cancel ends it
    EXPECT_LT(SecondsSince(start), 3.0);
    EXPECT_EQ(nested, "");
    EXPECT_EQ(client.lastError(), "cancelled");
    EXPECT_FALSE(client.stillExecuting());
    EXPECT_NE(client.fetch(base + "/control"), "");
    EXPECT_EQ(client.lastError(), "");
}

TEST_F(WinHttpTest, ARefusedConnectionOrAnOversizedReplyGivesNothing) {
    WinHttpClient client;
    EXPECT_EQ(client.fetch("http://127.0.0.1:1/applet/dr.asp"), "");
    EXPECT_EQ(client.lastError(), "Couldn't connect to server");
    EXPECT_EQ(client.responseHeaders(), "");
    client.setMaxReplyBytes(10);
    EXPECT_EQ(client.fetch(base + "/control"), "");
    EXPECT_EQ(client.lastError(), "reply larger than 10 bytes");
    EXPECT_EQ(client.responseHeaders(), "");  // nothing of it may pass for a good reply
}

}  // namespace
}  // namespace fw::platform
