#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "common/datetime.h"

namespace fw::platform {

// Local date and time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// The single user-interface thread's event loop: yields let pending window events run (timers,
// clicks); a sleep blocks the thread for the given milliseconds.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    virtual void yield() = 0;
    virtual void sleepMs(int ms) = 0;
};

// Random numbers: 0 <= next() < 1.
class Random {
public:
    virtual ~Random() = default;
    virtual void seedFromClock() = 0;
    virtual double next() = 0;
};

// A window timer. Its handler runs on the user-interface thread, during the event loop or a yield.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual bool enabled() const = 0;
    virtual void setHandler(std::function<void()> handler) = 0;
};

// The single-instance check.
class Instance {
public:
    virtual ~Instance() = default;
    // True when another instance of the program runs already.
    virtual bool anotherRunning() = 0;
    // Brings the other instance's window to the front.
    virtual void activateOther(const std::string& caption) = 0;
};

// The process: ending it, and closing the main window (which runs the shut-down sequence).
class Process {
public:
    virtual ~Process() = default;
    // Ends the program at once: no shut-down sequence, nothing saved.
    virtual void endNow(int code = 0) = 0;
    // Closes the main window; the shut-down sequence runs, then the program ends.
    virtual void closeMainWindow() = 0;
};

}  // namespace fw::platform
