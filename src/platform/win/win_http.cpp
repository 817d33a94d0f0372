/*
 * Runs each GET on a detached worker thread that shares a Job with the client thread. The client
 * checks the Job every 10 ms under its mutex and yields between checks. It stops when the worker
 * marks the Job done, the gate reports a cancel, or the whole time-out passes. Leaving early sets
 * abandoned, which the worker checks before each read. Headers and errors are published only for
 * the newest request.
 */
#include "platform/win/win_http.h"

#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/win/win_text.h"

namespace fw::platform {
namespace {

// One request, shared by the waiting client and the worker thread that runs it.
struct Job {
    std::string url;
    int timeoutSeconds = 0;
    // These are defaults only; transfer copies the client's settings over all five before the
    // worker starts.
    int connectTimeoutSeconds = 30;
    bool followRedirects = false;
    std::size_t maxReplyBytes = kMaxReplyBytes;

    std::mutex mutex;
    std::condition_variable changed;
    bool abandoned = false;  // the client no longer waits: stop at the next step
    bool done = false;
    bool ok = false;
    bool oversized = false;  // the body went past the cap: the transfer was stopped
    std::string headers;
    std::string body;
    std::string error;

    bool stillWanted() {
        std::lock_guard lock(mutex);
        return !abandoned;
    }
};

struct HandleCloser {
    void operator()(void* h) const { WinHttpCloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The error texts libcurl gives for the same failures, so that messages read alike everywhere.
std::string ErrorText(DWORD code) {
    switch (code) {
        case ERROR_WINHTTP_TIMEOUT:
            return "Timeout was reached";
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return "Couldn't connect to server";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "Couldn't resolve host name";
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return "Failure when receiving data from the peer";
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
            return "Server returned nothing (no headers, no data)";
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
        case ERROR_WINHTTP_INVALID_URL:
            return "URL using bad/illegal format or missing URL";
        default:
            return "WinHTTP error " + std::to_string(code);
    }
}

// The response headers as the libcurl client gives them: the status line, then each header line,
// each followed by CR LF.
std::string RawHeaders(HINTERNET request) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &size, WINHTTP_NO_HEADER_INDEX);
    // A query with no buffer fails with ERROR_INSUFFICIENT_BUFFER and reports the size in bytes;
    // any other outcome yields no headers.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return {};
    text.resize(size / sizeof(wchar_t));
    // WinHTTP ends the block with an empty line; trailing CR LF pairs are cut and one is put back,
    // so "HTTP/1.1 200 OK\r\nA: b\r\n\r\n" becomes "HTTP/1.1 200 OK\r\nA: b\r\n".
    std::string out = win::Narrow(text);
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
    return out.empty() ? out : out + "\r\n";
}

// Runs the request to its end, or until the client abandons it. Returns an error text, "" on success.
std::string Transfer(Job& job) {
    const std::wstring url = win::Wide(job.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return ErrorText(GetLastError());
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    // The query string follows the path in the same buffer, so one span of both lengths keeps it;
    // a URL with neither asks for "/".
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength + parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    Handle session(WinHttpOpen(L"Flightwire", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return ErrorText(GetLastError());
    Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    if (!connection) return ErrorText(GetLastError());
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    Handle request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, secure));
    if (!request) return ErrorText(GetLastError());

    // The whole time-out is the client's to keep; each step waits no longer than it.
    const int connectMs = job.connectTimeoutSeconds * 1000;
    // With a time-out of 5 s, each send or receive step waits up to 5 s while the client enforces
    // the total. With 0 or less there is no total, but each step still gives up after 30 s.
    const int stepMs = job.timeoutSeconds > 0 ? job.timeoutSeconds * 1000 : 30000;
    WinHttpSetTimeouts(request.get(), connectMs, connectMs, stepMs, stepMs);
    if (!job.followRedirects) {
        DWORD feature = WINHTTP_DISABLE_REDIRECTS;
        WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof(feature));
    }
    if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr))
        return ErrorText(GetLastError());
    {
        std::lock_guard lock(job.mutex);
        job.headers = RawHeaders(request.get());
    }
    std::string body;
    // This is checked before each read. Once the client abandons the job, the worker leaves here
    // with "cancelled" and drops the body read so far.
    while (job.stillWanted()) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request.get(), &available)) return ErrorText(GetLastError());
        if (available == 0) {
            std::lock_guard lock(job.mutex);
            job.body = std::move(body);
            return {};
        }
        // body.size() never exceeds maxReplyBytes, because each read is at most what this test
        // allows, so the subtraction cannot wrap. E.g. with a cap of 100 and 80 bytes held, 30
        // more available stops the transfer.
        if (available > job.maxReplyBytes - body.size()) {
            std::lock_guard lock(job.mutex);
            job.oversized = true;
            return "reply larger than " + std::to_string(job.maxReplyBytes) + " bytes";
        }
        const std::size_t at = body.size();
        body.resize(at + available);
        DWORD got = 0;
        if (!WinHttpReadData(request.get(), body.data() + at, available, &got)) return ErrorText(GetLastError());
        // A read may deliver fewer bytes than reported, so the string is trimmed to what arrived.
        body.resize(at + got);
    }
    return "cancelled";
}

// The thread holds its own copy of the shared pointer, so the Job lives until both the worker and
// the client have let go of it.
void Run(const std::shared_ptr<Job>& job) {
    std::string error = Transfer(*job);
    std::lock_guard lock(job->mutex);
    job->ok = error.empty();
    job->error = std::move(error);
    job->done = true;
    job->changed.notify_all();
}

}  // namespace

std::string WinHttpClient::transfer(const std::string& url, std::uint64_t id) {
    auto cancelled = [&] { return gate_.cancelled(id); };

    auto job = std::make_shared<Job>();
    job->url = url;
    job->timeoutSeconds = timeout_;
    job->connectTimeoutSeconds = connectTimeout_;
    job->followRedirects = followRedirects_;
    job->maxReplyBytes = maxReplyBytes_;
    try {
        // The thread is detached, so the client can return while the worker is still inside a
        // WinHTTP call.
        std::thread(Run, job).detach();
    } catch (const std::system_error&) {
        error_ = "cannot start a transfer";
        return {};
    }

    gate_.transferStarted();
    // When timeout_ is 0 the deadline is never checked, and only completion or a cancel ends the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_);
    bool timedOut = false;
    while (!cancelled()) {
        {
            std::unique_lock lock(job->mutex);
            // The client waits at most 10 ms for done, then checks the deadline and yields, so
            // pending window events are handled meanwhile.
            if (job->changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return job->done; })) break;
        }
        if (timeout_ > 0 && std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            break;
        }
        if (yield_) yield_();
    }
    std::lock_guard lock(job->mutex);
    // The worker is still running: it sees this at its next stillWanted check and discards its
    // result.
    if (!job->done) job->abandoned = true;
    if (cancelled()) {
        // Only the newest request's outcome is written to error_.
        if (gate_.newest(id)) error_ = "cancelled";
        return {};
    }
    gate_.transferEnded();

    const bool newest = gate_.newest(id);
    if (job->oversized) {
        // Taken as nothing having come back, headers and all, so no caller reads it as a good reply.
        if (newest) error_ = job->error;
        return {};
    }
    if (newest) headers_ = job->headers;
    // A client-side time-out is reported in the same words ErrorText gives a WinHTTP time-out.
    if (timedOut || !job->ok) {
        if (newest) error_ = timedOut ? "Timeout was reached" : job->error;
        return {};
    }
    return std::move(job->body);
}

}  // namespace fw::platform
