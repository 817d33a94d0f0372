#pragma once
// The user-interface thread's event loop, timers, the single-instance check and the process, on Qt.
#include <QLockFile>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/runtime.h"

namespace fw::platform {

// Yields run the pending window events, at most once every few milliseconds: loops that yield
// after every line of a file stay fast, and only responsiveness can be seen.
class QtEventLoop : public EventLoop {
public:
    void yield() override;
    // Sleeps in the event loop, running events as they come, so the window stays alive.
    void sleepMs(int ms) override;
    // Runs before the window events of every yield (the view shows the model's changes).
    std::function<void()> beforeEvents;
    std::chrono::milliseconds throttle{5};
    // Sleeps last 1/timeScale of the time asked for (tests and demos run the program faster).
    double timeScale = 1;
    // Milliseconds asked of sleepMs so far (the bench leaves deliberate waits out of start-up).
    long long sleptMs = 0;

private:
    std::chrono::steady_clock::time_point last_{};
};

class QtTimer : public Timer {
public:
    QtTimer();
    void setInterval(int ms) override;
    int interval() const override { return interval_; }
    void setEnabled(bool on) override;
    bool enabled() const override { return enabled_; }
    void setHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    // Runs after every handler (the view shows the model's changes).
    std::function<void()> afterHandler;
    // The timer fires timeScale times as often as its interval says (tests and demos run the
    // program faster); interval() still answers the interval that was set.
    double timeScale = 1;
    // For tests: runs the handler as the timer would.
    void fire();

private:
    void update();
    QTimer timer_;
    std::function<void()> handler_;
    int interval_ = 0;
    bool enabled_ = false;
    bool running_ = false;
};

// One running copy per user and display: a lock file in the user's runtime folder decides (a lock
// whose process has died is taken over), and a local socket beside it lets a second start ask the
// first to bring its window to the front. Both are named with the display.
class QtInstance : public Instance {
public:
    // name distinguishes programs (and tests); folder empty: the user's runtime folder; display
    // empty: the display the application shows on.
    explicit QtInstance(std::string name = "flightwire", std::string folder = {}, std::string display = {});
    ~QtInstance() override;
    bool anotherRunning() override;
    void activateOther(const std::string& caption) override;
    // Runs in the first instance when a second one asks for its window.
    std::function<void()> onActivate;

    // The lock and socket paths without their endings ("<folder>/<name>-<display>"); empty until
    // the first check, or when no private folder exists.
    const std::string& basePath() const { return base_; }

private:
    std::string name_, folder_, display_, base_;
    std::unique_ptr<QLockFile> lock_;
    int listening_ = -1;                  // the socket a second copy knocks at (a local socket, owner only)
    std::unique_ptr<QObject> notifiers_;  // its notifier and its callers'
};

class QtProcess : public Process {
public:
    // Ends at once: no shut-down sequence, no window closes; beforeExit runs (stores flush).
    void endNow(int code) override;
    void closeMainWindow() override {
        if (closeMain) closeMain();
    }
    std::function<void()> closeMain;
    std::function<void()> beforeExit;
};

}  // namespace fw::platform
