// The moment a waiting thread first woke since someone last asked: the thread notes each
// wake-up (only the first until taken is kept), a measurement takes it. Lock-free and cheap
// enough for every wake-up.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

class FirstWakeMoment {
public:
    using Clock = std::chrono::steady_clock;

    // On the waking thread, right after its wait returned.
    void Note() {
        std::int64_t none = 0;
        const std::int64_t now = Clock::now().time_since_epoch().count();
        moment_.compare_exchange_strong(none, now == 0 ? 1 : now, std::memory_order_relaxed);
    }
    // The first wake-up noted since the last call; none when the thread has not woken.
    std::optional<Clock::time_point> Take() {
        const std::int64_t moment = moment_.exchange(0, std::memory_order_relaxed);
        if (moment == 0) {
            return std::nullopt;
        }
        return Clock::time_point(Clock::duration(moment));
    }

private:
    // The steady clock's ticks at the first wake-up not taken yet; 0: none.
    std::atomic<std::int64_t> moment_{0};
};
