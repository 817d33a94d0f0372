#pragma once
// The pieces of the platform that a timeline drives: the flight file and plan files as the
// timeline says, services that go down and up, and a tick timer that fires only when told.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/app.h"
#include "platform/host/host_files.h"
#include "platform/http.h"
#include "platform/runtime.h"
#include "replay/facts.h"

namespace fw::replay {

// The host files, except the flight file (the timeline's current one) and the flight plans (the
// timeline's current plan folder, once it has named one).
class TimelineFiles : public platform::HostFiles {
public:
    std::optional<std::string> flight;  // bytes of the flight file as it reads now
    std::string plansFolder;            // host folder of the plan files; empty: the FS2002 folder's
    std::function<void()> beforeLook;   // before the flight file or a plan is looked at
    // The program folder as the pilot had it, when the replay was given none: a sound the program
    // fetches into it at start-up that the host lacks is there all the same. Empty: the host's
    // files only.
    std::string pilotsProgramFolder;

    std::optional<std::string> readAll(const std::string& path) const override;
    bool readInto(const std::string& path, std::string& bytes) const override;
    // The timeline's files have no stamp: a read of them again reads them again.
    bool readIntoStamped(const std::string& path, std::string& bytes,
                         std::optional<platform::FileStamp>& stamp) const override;
    bool exists(const std::string& path) const override;
    std::optional<std::int64_t> length(const std::string& path) const override;

    static bool IsFlightFile(const std::string& path);
    static bool IsPlanFile(const std::string& path);

private:
    std::optional<std::string> plan(const std::string& path) const;
    bool readTimelined(const std::string& path, std::string& bytes) const;  // the flight file or a plan
    bool timelines(const std::string& path) const;         // the flight file or a plan of the timeline's
    bool fetchedAtStartUp(const std::string& path) const;  // in pilotsProgramFolder
};

// The web client as the services are: a service the timeline took down answers nothing (as a
// refused connection does). Every report sent is a fact with the server's verdict; a report
// refused more than maxRetries times in a row tells onRefusals.
class TimelineHttp : public platform::HttpClient {
public:
    TimelineHttp(platform::HttpClient& inner, Facts& out, const Config& cfg);
    void cancel() override { inner_.cancel(); }
    void setTimeoutSeconds(int s) override { inner_.setTimeoutSeconds(s); }
    int timeoutSeconds() const override { return inner_.timeoutSeconds(); }
    std::string fetch(const std::string& url) override;
    std::string responseHeaders() const override { return inner_.responseHeaders(); }
    bool stillExecuting() const override { return inner_.stillExecuting(); }

    // "server", "map", "weather", "timedist", "boxoffice": false for an unknown name.
    bool setDown(const std::string& service, bool down);
    // The service an address belongs to: the one whose base is the longest prefix of it.
    std::string serviceOf(const std::string& url) const;

    int maxRetries = 5;
    std::function<void()> beforeLook;  // before each fetch
    std::function<void(const std::string& why)> onRefusals;
    std::function<int()> tickNumber;

private:
    platform::HttpClient& inner_;
    Facts& out_;
    Config cfg_;
    std::set<std::string> down_;
    int refusals_ = 0;
};

// Timer1 of a replay: enabled and disabled by the logic, fired by the timeline's ticks only.
class ManualTimer : public platform::Timer {
public:
    void setInterval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override { enabled_ = on; }
    bool enabled() const override { return enabled_; }
    void setHandler(std::function<void()> h) override { handler_ = std::move(h); }
    void fire() {
        if (handler_) handler_();
    }

private:
    std::function<void()> handler_;
    int interval_ = 0;
    bool enabled_ = false;
};

}  // namespace fw::replay
