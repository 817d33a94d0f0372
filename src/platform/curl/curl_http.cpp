#include "platform/curl/curl_http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace fw::platform {
namespace {

struct Transfer {
    std::string body;
    std::string headers;     // the lines of the latest response, each followed by CR LF
    bool oversized = false;  // the body went past kMaxReplyBytes: the transfer was stopped
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > kMaxReplyBytes - t->body.size()) {
        t->oversized = true;
        return 0;  // any other count than n stops the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// Header lines arrive one per call, with their line end. A status line starts a new response
// (after a redirect or an interim "100 Continue"), so only the final response's lines remain.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) t->headers.clear();
    if (!line.empty()) t->headers += line + "\r\n";
    return size * count;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

}  // namespace

CurlHttpClient::CurlHttpClient(std::function<void()> yield) : GatedHttpClient(std::move(yield)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::~CurlHttpClient() = default;

std::string CurlHttpClient::transfer(const std::string& url, std::uint64_t id) {
    auto cancelled = [&] { return gate_.cancelled(id); };

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        error_ = "cannot start a transfer";
        return {};
    }
    Transfer t;
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Flightwire");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout_));
    // A reply announcing a larger body is refused before it is read.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
    if (timeout_ > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(timeout_));
    curl_multi_add_handle(multi.get(), e);

    gate_.transferStarted();
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done && !cancelled()) {
        int still = 0;
        if (curl_multi_perform(multi.get(), &still) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done) break;
        // Wait briefly for the socket, then let the window events run.
        curl_multi_poll(multi.get(), nullptr, 0, 10, nullptr);
        if (yield_) yield_();
    }
    curl_multi_remove_handle(multi.get(), e);
    if (cancelled()) {
        if (gate_.newest(id)) error_ = "cancelled";
        return {};
    }
    gate_.transferEnded();

    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    const bool newest = gate_.newest(id);
    if (t.oversized || result == CURLE_FILESIZE_EXCEEDED) {
        // Taken as nothing having come back, headers and all, so no caller reads it as a good reply.
        if (newest) error_ = "reply larger than " + std::to_string(kMaxReplyBytes) + " bytes";
        return {};
    }
    if (newest) headers_ = t.headers;
    if (result != CURLE_OK) {
        if (newest) error_ = curl_easy_strerror(result);
        return {};
    }
    return std::move(t.body);
}

}  // namespace fw::platform
