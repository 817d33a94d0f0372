/*
 * Supplies the host's local time, optionally sped up by a scale counted from a steady-clock
 * anchor, and uniform random numbers from a 64-bit Mersenne Twister.
 */
#include "platform/host/system_time.h"

#include <chrono>
#include <ctime>

#include "platform/host/host_io.h"

namespace fw::platform {

namespace {

DateTime HostNow() {
    const std::tm local = hostio::LocalTime(std::time(nullptr));
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
}

}  // namespace

DateTime SystemClock::now() const {
    if (scale_ == 1) return HostNow();
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - startSteady_).count();
    // Only whole seconds are added: at scale 60, 2.5 s of steady time adds 150 s to start_.
    return start_.plusSeconds(static_cast<std::int64_t>(elapsed * scale_));
}

void SystemClock::setScale(double scale) {
    // now() still runs under the old scale here, so the clock continues from where it stood
    // without a jump; a scale of zero or less falls back to 1.
    start_ = now();
    startSteady_ = std::chrono::steady_clock::now();
    scale_ = scale > 0 ? scale : 1;
}

void SystemRandom::seedFromClock() {
    gen_.seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double SystemRandom::next() {
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

}  // namespace fw::platform
