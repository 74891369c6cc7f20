/*
 * Sleeps to an absolute deadline on CLOCK_MONOTONIC, so a wait that a signal interrupts resumes
 * toward the same end instead of starting the full length again.
 */
#include "device/hid/real_sleeper.h"

#include <time.h>

#include <cerrno>

namespace {

constexpr long kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

std::shared_ptr<RealSleeper> RealSleeper::Shared() {
    static const std::shared_ptr<RealSleeper> instance = std::make_shared<RealSleeper>();
    return instance;
}

void RealSleeper::Sleep(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) {
        return;
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // The duration is added to the nanosecond part and whole seconds are carried: tv_nsec
    // 900,000,000 plus 250 ms gives 1,150,000,000, so one second is carried and 150,000,000
    // remain.
    const long long total = deadline.tv_nsec + duration.count() * 1'000'000LL;
    deadline.tv_sec += static_cast<time_t>(total / kNanosecondsPerSecond);
    deadline.tv_nsec = static_cast<long>(total % kNanosecondsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

std::chrono::nanoseconds RealSleeper::Now() const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
