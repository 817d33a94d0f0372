#pragma once
// Work the windows do not need in order to appear (the sound devices, the browser engine) waits
// until the main window shows; it then runs in the order it was asked for.
#include <functional>
#include <vector>

namespace fw::platform {

class DeferredStart {
public:
    bool held() const { return held_; }
    // Runs work now, or on release while held.
    void run(std::function<void()> work) {
        if (held_)
            waiting_.push_back(std::move(work));
        else
            work();
    }
    void release() {
        held_ = false;
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& work : waiting) work();
    }

private:
    bool held_ = true;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace fw::platform
