#pragma once
// Virtual time for running the logic without a window system: a clock and event loop in one, and
// timers that fire as virtual time passes. Sleeps advance time; yields fire timers already due.
// Hours of flight run in milliseconds (the replay tool and the tests use it).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime.h"

namespace fw::platform {

class VirtualTime;

class VirtualTimer : public Timer {
public:
    explicit VirtualTimer(VirtualTime& time);
    ~VirtualTimer() override;
    VirtualTimer(const VirtualTimer&) = delete;
    VirtualTimer& operator=(const VirtualTimer&) = delete;
    void setInterval(int ms) override;
    int interval() const override { return interval_; }
    void setEnabled(bool on) override;
    bool enabled() const override { return enabled_; }
    void setHandler(std::function<void()> h) override { handler_ = std::move(h); }

    std::int64_t due = 0;  // virtual ms of the next firing
    int fired = 0;

private:
    friend class VirtualTime;
    VirtualTime& time_;
    std::function<void()> handler_;
    int interval_ = 0;
    bool enabled_ = false;
};

class VirtualTime : public Clock, public EventLoop {
public:
    explicit VirtualTime(DateTime start = DateTime::FromCivil(2026, 12, 12, 10, 0, 0)) : start(start) {}
    DateTime now() const override { return start.plusSeconds(ms / 1000); }
    void yield() override;
    void sleepMs(int n) override { ms += n; }
    // Lets n ms pass on an idle event loop, firing timers as they fall due.
    void run(std::int64_t n);

    DateTime start;
    std::int64_t ms = 0;
    int yields = 0;
    bool fireTimersInYield = true;
    std::function<void()> onYield;  // runs at every yield (a click that happens meanwhile)

private:
    friend class VirtualTimer;
    void fireDue();
    std::vector<VirtualTimer*> timers_;
    bool firing_ = false;
};

}  // namespace fw::platform
