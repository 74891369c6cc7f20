/*
 * Drives the cadence described with the class over state shared under lock_. Start resets the
 * flags and chooses a loop, real or virtual time, by whether the window clock is virtual. Wake,
 * Stop and the real-time loop signal each other through changed_. On virtual time the thread's
 * deadline is a sleeper registered with the clock, so Wake and the loop move the sleeper's due
 * time instead of notifying a timed wait.
 */
#include "app/c_thread_basic.h"

#include <pthread.h>

#include "lumoui/win/win_api.h"
#include "lumoui/win/window_backend.h"

using LumoUI::VirtualClock;

CThreadBasic::~CThreadBasic() {
    Stop();
}

bool CThreadBasic::Start() {
    // A joinable thread object (running, or ended but not yet joined) refuses a second Start, so
    // the flags and the sleeper are never reset under a live thread.
    if (thread_.joinable()) {
        return false;
    }
    {
        const std::lock_guard guard(lock_);
        stop_ = false;
        woken_ = false;
        asleep_ = true;
        finished_ = false;
    }
    LumoUI::WindowClock& clock = LumoUI::GetWindowClock();
    virtualClock_ = clock.IsVirtual() ? static_cast<VirtualClock*>(&clock) : nullptr;
    if (virtualClock_ != nullptr) {
        // The sleeper starts with no due time, matching asleep_ = true, so nothing runs before the
        // first Wake.
        sleeper_ = virtualClock_->AddSleeper(VirtualClock::kNever);
    }
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "worker");
        if (virtualClock_ != nullptr) {
            RunOnVirtualTime();
        } else {
            RunOnRealTime();
        }
        // Stop polls finished_; it is set under the lock after the loop has returned.
        const std::lock_guard guard(lock_);
        finished_ = true;
        changed_.notify_all();
    });
    return true;
}

void CThreadBasic::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard guard(lock_);
        stop_ = true;
    }
    changed_.notify_all();
    if (virtualClock_ != nullptr) {
        // The virtual loop waits in the clock rather than on changed_, so the sleeper is cancelled
        // as well as notified.
        virtualClock_->CancelSleeper(sleeper_);
    }
    // The step may be waiting for this thread to handle a message it sent: serve those calls
    // until the thread has ended.
    std::unique_lock guard(lock_);
    while (!finished_) {
        guard.unlock();
        MSG msg;
        // PM_NOREMOVE leaves posted messages queued, while the peek still lets calls sent from
        // other threads be handled.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        guard.lock();
        // The 10 ms limit brings the loop back to the message check, because sent calls arrive
        // without notifying changed_.
        changed_.wait_for(guard, std::chrono::milliseconds(10), [this] { return finished_; });
    }
    guard.unlock();
    thread_.join();
    if (virtualClock_ != nullptr) {
        // The sleeper is removed only after the join, when no loop can still read or move it.
        virtualClock_->RemoveSleeper(sleeper_);
        virtualClock_ = nullptr;
    }
}

void CThreadBasic::Wake() {
    const std::lock_guard guard(lock_);
    woken_ = true;
    // Already awake: woken_ alone makes the loop run again after the current step instead of going
    // to sleep.
    if (!asleep_) {
        return;
    }
    asleep_ = false;
    if (virtualClock_ != nullptr) {
        // On virtual time the wake becomes a due time of now, so the step runs without the clock
        // advancing.
        virtualClock_->SetSleeperDue(sleeper_, virtualClock_->NowMs());
    }
    changed_.notify_all();
}

bool CThreadBasic::IsAsleep() const {
    const std::lock_guard guard(lock_);
    return asleep_;
}

bool CThreadBasic::Step() {
    {
        const std::lock_guard guard(lock_);
        // Cleared before the step, so a Wake that arrives during ThreadStep is still set
        // afterwards and keeps the thread from sleeping.
        woken_ = false;
    }
    ++steps_;
    ThreadStep();
    return HasMoreWork();
}

void CThreadBasic::RunOnRealTime() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(kIntervalMs);
    auto due = Clock::now();
    std::unique_lock guard(lock_);
    for (;;) {
        if (asleep_) {
            // Asleep: there is no deadline, and the grid restarts at the moment of the wake.
            changed_.wait(guard, [this] { return stop_ || woken_; });
            asleep_ = false;
            due = Clock::now();
        } else {
            // Awake: only a stop ends this wait early, because the predicate does not look at
            // woken_.
            changed_.wait_until(guard, due, [this] { return stop_; });
        }
        ++wakeups_;
        if (stop_) {
            return;
        }
        guard.unlock();
        const bool more = Step();
        guard.lock();
        if (more) {
            due += interval;
            const auto now = Clock::now();
            // Example: due 100 ms, now 135 ms: 35 / 16 = 2, plus 1 gives 3 intervals, so due
            // becomes 148, the first grid point after now; a due equal to now moves one interval
            // on.
            if (due <= now) {
                // Late: the next deadline of the grid that is still ahead.
                due += interval * ((now - due) / interval + 1);
            }
        } else if (!woken_) {
            // No more work and no wake during the step: wait without a deadline.
            asleep_ = true;
        } else {
            // Woken during a step that reported no more work: run again at once.
            due = Clock::now();
        }
    }
}

void CThreadBasic::RunOnVirtualTime() {
    VirtualClock& clock = *virtualClock_;
    while (clock.WaitForDue(sleeper_)) {
        ++wakeups_;
        {
            const std::lock_guard guard(lock_);
            if (stop_) {
                return;
            }
        }
        // Read before the step, so the next deadline stays on the grid of the due time and not of
        // the time the step ends.
        const uint64_t due = clock.SleeperDue(sleeper_);
        const bool more = Step();
        const std::lock_guard guard(lock_);
        if (more) {
            clock.SetSleeperDue(sleeper_, due + kIntervalMs);
        } else if (woken_) {
            // Woken during the step: run again at once.
            clock.SetSleeperDue(sleeper_, clock.NowMs());
        } else {
            asleep_ = true;
            clock.SetSleeperDue(sleeper_, VirtualClock::kNever);
        }
    }
}
