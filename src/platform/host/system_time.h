#pragma once
// The host's local clock and a random source seeded from it.
#include <cstdint>
#include <random>

#include "platform/runtime.h"

namespace fw::platform {

class SystemClock : public Clock {
public:
    DateTime now() const override;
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
