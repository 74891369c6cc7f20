/*
 * Runs a step on its own thread once per period; Stop sets stop_ under lock_ and wakes the
 * condition variable, so the waiting thread ends without finishing its wait.
 */
#include "lighting/periodic_thread.h"

#include <utility>

bool PeriodicThread::Start(Period period, std::function<void()> step) {
    if (thread_.joinable()) {
        return false;
    }
    stop_ = false;
    thread_ = std::thread(
        [this, period = std::move(period), step = std::move(step)] { Run(period, step); });
    return true;
}

void PeriodicThread::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PeriodicThread::Run(const Period& period, const std::function<void()>& step) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    std::unique_lock guard(lock_);
    while (!stop_) {
        guard.unlock();
        step();
        next += period();
        const auto now = Clock::now();
        // A late step moves next to now, so the next step runs at once rather than several
        // catching up.
        if (next < now) {
            next = now;
        }
        guard.lock();
        wake_.wait_until(guard, next, [this] { return stop_; });
    }
}
