#pragma once
// Everything the stand-in server answers: the airline's pages, the flight board, the public
// services, the control page, and the fault switches that bend the answers.
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include "http_front.h"
#include "pages.h"
#include "store.h"

namespace fw::standin {

// Fault switches. The flags hold until switched off; failReports counts down one per report.
struct Faults {
    int failReports = 0;           // the next N reports answer 200 without the success marker, filed nowhere
    int delaySeconds = 0;          // replies wait this long
    bool hang = false;             // requests get no reply; the connection stays open until the client gives up
    bool http10 = false;           // replies carry an "HTTP/1.0 200 OK" status line
    bool drop = false;             // connections close without a reply
    bool empty = false;            // replies keep their status and headers but lose their body
    bool loseReply = false;        // the request is served (a report is filed), the reply never leaves
    bool resetConnection = false;  // the connection is reset (TCP RST) without a reply
    int oversizeKb = 0;            // replies are padded to at least this many kB
    std::string scope;             // path prefix the faults apply to (any case); empty: every page but /control
};

struct SiteOptions {
    std::filesystem::path dataDir;
    int sendIntervalMinutes = 5;
    std::string version = "2.00";
    Faults faults;
};

// The base paths of the public services; each service's base address points at one of them.
inline constexpr const char* kTimeDistanceBase = "/public/timedistance";
inline constexpr const char* kWeatherBase = "/public/weather";
inline constexpr const char* kBoxOfficeBase = "/public/boxoffice";
inline constexpr const char* kMapBase = "/public/map";

inline constexpr const char* kReportAccepted = "[No Errors- data entered successfully]";

class Site {
public:
    explicit Site(SiteOptions options);

    // The front's question before a request is parsed: drop, hold, delay, HTTP/1.0?
    FrontDecision decide(const RawRequest& raw);
    // One line of DIR/requests.log: UTC time, method, target as it arrived, status; tab-separated.
    void logRequest(const RawRequest& raw, const std::string& status);
    // The reply to a parsed request; nothing for an unknown page (404).
    std::optional<PageReply> handle(const PageRequest& req);

    Faults faults() const;
    void setFaults(const Faults& f);
    ReportStore& reports() { return store_; }
    const PilotRoster& roster() const { return roster_; }

private:
    bool faultsApply(const std::string& lowerPath, const Faults& f) const;

    PageReply loginPage(const PageRequest& req) const;
    PageReply adminPage() const;
    PageReply reportPage(const PageRequest& req);
    PageReply downloadFile(const std::string& name) const;
    PageReply downloadList() const;
    PageReply boardPage(bool lastDay);
    PageReply boardJson(const PageRequest& req);
    PageReply controlPage(const PageRequest& req);
    PageReply sitePlaceholder(const std::string& title) const;
    std::time_t flyingNowSince(std::time_t now) const;

    std::filesystem::path dataDir_;
    PilotRoster roster_;
    ReportStore store_;

    mutable std::mutex mutex_;  // guards the values below
    Faults faults_;
    int sendIntervalMinutes_;
    std::string version_;

    std::mutex logMutex_;
    std::ofstream log_;
};

}  // namespace fw::standin
