#pragma once
// The host's local clock and a random source seeded from it.
#include <chrono>
#include <cstdint>
#include <random>

#include "platform/runtime.h"

namespace fw::platform {

class SystemClock : public Clock {
public:
    DateTime now() const override;
    // From now on the clock runs `scale` times faster than the host's (tests and demos); 1 is real time.
    void setScale(double scale);

private:
    double scale_ = 1;
    DateTime start_{};
    std::chrono::steady_clock::time_point startSteady_{};
};

class SystemRandom : public Random {
public:
    void seedFromClock() override;
    // Uniform in [0, 1): 53 random bits, so 1 itself never comes out.
    double next() override;

private:
    std::mt19937_64 gen_{0x5EEDu};
};

}  // namespace fw::platform
