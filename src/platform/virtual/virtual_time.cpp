/*
 * Simulates a clock and event loop. Each VirtualTimer registers with its VirtualTime when
 * constructed and leaves when destroyed, and VirtualTime fires the enabled timers that are due,
 * either inside yield or while run steps time from one due time to the next.
 */
#include "platform/virtual/virtual_time.h"

#include <algorithm>

namespace fw::platform {

VirtualTimer::VirtualTimer(VirtualTime& time) : time_(time) { time_.timers_.push_back(this); }

VirtualTimer::~VirtualTimer() { std::erase(time_.timers_, this); }

void VirtualTimer::setInterval(int ms) {
    interval_ = ms;
    due = time_.ms + ms;
}

void VirtualTimer::setEnabled(bool on) {
    if (on && !enabled_) due = time_.ms + interval_;
    enabled_ = on;
}

void VirtualTime::fireDue() {
    if (firing_) return;  // a timer handler's own yields do not fire timers again
    bool anyDue = false;
    for (const VirtualTimer* t : timers_) anyDue = anyDue || (t->enabled_ && t->interval_ > 0 && t->due <= ms);
    if (!anyDue) return;
    firing_ = true;
    // The loop runs over a copy, since a handler may create or destroy timers.
    for (VirtualTimer* t : std::vector<VirtualTimer*>(timers_)) {
        if (t->enabled_ && t->interval_ > 0 && t->due <= ms) {
            t->due = ms + t->interval_;
            ++t->fired;
            if (t->handler_) t->handler_();
        }
    }
    firing_ = false;
}

void VirtualTime::yield() {
    ++yields;
    if (onYield) onYield();
    if (fireTimersInYield) fireDue();
}

void VirtualTime::run(std::int64_t n) {
    // E.g. at ms 0 with one enabled 100 ms timer, run(250) fires it at 100 and 200, stops because
    // 300 exceeds 250, and leaves ms at 250.
    const std::int64_t end = ms + n;
    while (true) {
        std::int64_t next = end + 1;
        for (VirtualTimer* t : timers_)
            if (t->enabled_ && t->interval_ > 0) next = std::min(next, t->due);
        if (next > end) break;
        ms = std::max(ms, next);
        fireDue();
    }
    ms = std::max(ms, end);  // a handler that slept past the end does not turn time back
}

}  // namespace fw::platform
