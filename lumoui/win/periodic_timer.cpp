#include "lumoui/win/periodic_timer.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "lumoui/win/window_backend.h"

namespace LumoUI {

// Shared with the thread, so a thread told to stop from inside its own tick can finish after
// the timer object is gone.
struct PeriodicTimer::State {
    std::function<void()> tick;
    UINT period = 0;
    std::mutex lock;
    std::condition_variable wake;
    // Guarded by `lock`.
    bool stop = false;
    bool paused = false;
    bool ticking = false;  // a tick runs; the thread sets the next due time after it
    // Virtual time: the clock to sleep on and the sleeper's entry in it (due at kNever while
    // paused).
    VirtualClock* virtualClock = nullptr;
    int sleeper = 0;
};

PeriodicTimer::~PeriodicTimer() {
    Stop();
    if (thread_.joinable()) {
        // Destroyed from its own tick: the thread ends by itself; it holds its own state.
        if (std::this_thread::get_id() == thread_.get_id()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }
}

bool PeriodicTimer::Start(UINT periodMs, std::function<void()> tick, bool paused) {
    if (IsRunning() || periodMs == 0 || !tick) {
        return false;
    }
    if (thread_.joinable()) {
        // A thread that was told to stop from its own tick; it cannot be restarted from there.
        if (std::this_thread::get_id() == thread_.get_id()) {
            return false;
        }
        thread_.join();
    }
    auto state = std::make_shared<State>();
    state->tick = std::move(tick);
    state->period = periodMs;
    state->paused = paused;
    WindowClock& clock = GetWindowClock();
    if (clock.IsVirtual()) {
        state->virtualClock = static_cast<VirtualClock*>(&clock);
        state->sleeper = state->virtualClock->AddSleeper(paused ? VirtualClock::kNever
                                                                : clock.NowMs() + periodMs);
    }
    state_ = state;
    period_ = periodMs;
    detail::PeriodicTimerStarted();
    thread_ = std::thread([state] {
        pthread_setname_np(pthread_self(), "lumoui-timer");
        if (state->virtualClock) {
            RunOnVirtualTime(*state);
        } else {
            RunOnRealTime(*state);
        }
        detail::PeriodicTimerEnded();
    });
    return true;
}

void PeriodicTimer::Stop() {
    if (!state_) {
        return;
    }
    std::shared_ptr<State> state = std::move(state_);
    {
        std::lock_guard guard(state->lock);
        state->stop = true;
    }
    state->wake.notify_all();
    if (state->virtualClock) {
        state->virtualClock->CancelSleeper(state->sleeper);
    }
    // From inside a tick the thread cannot be waited for; it is joined by the next Start or
    // by the destructor.
    if (thread_.joinable() && std::this_thread::get_id() != thread_.get_id()) {
        thread_.join();
    }
}

bool PeriodicTimer::IsRunning() const {
    return state_ != nullptr;
}

void PeriodicTimer::Pause() {
    SetPaused(true);
}

void PeriodicTimer::Resume() {
    SetPaused(false);
}

bool PeriodicTimer::IsPaused() const {
    if (!state_) {
        return false;
    }
    std::lock_guard guard(state_->lock);
    return state_->paused;
}

void PeriodicTimer::SetPaused(bool paused) {
    if (!state_) {
        return;
    }
    State& s = *state_;
    {
        std::lock_guard guard(s.lock);
        if (s.paused == paused) {
            return;
        }
        s.paused = paused;
        // During a tick the thread itself sets the next due time when the tick ends.
        if (s.virtualClock != nullptr && !s.ticking) {
            s.virtualClock->SetSleeperDue(
                s.sleeper, paused ? VirtualClock::kNever : s.virtualClock->NowMs() + s.period);
        }
    }
    s.wake.notify_all();
}

void PeriodicTimer::RunOnRealTime(State& s) {
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    auto next = steady_clock::now() + milliseconds(s.period);
    std::unique_lock guard(s.lock);
    for (;;) {
        if (s.paused) {
            s.wake.wait(guard, [&] { return s.stop || !s.paused; });
            next = steady_clock::now() + milliseconds(s.period);
        }
        if (s.stop) {
            return;
        }
        if (s.wake.wait_until(guard, next, [&] { return s.stop || s.paused; })) {
            continue;
        }
        s.ticking = true;
        guard.unlock();
        s.tick();
        guard.lock();
        s.ticking = false;
        next += milliseconds(s.period);
        const auto now = steady_clock::now();
        if (next <= now) {
            next = now + milliseconds(s.period);  // late: skip the missed ticks
        }
    }
}

void PeriodicTimer::RunOnVirtualTime(State& s) {
    VirtualClock& clock = *s.virtualClock;
    while (clock.WaitForDue(s.sleeper)) {
        {
            std::lock_guard guard(s.lock);
            if (s.stop) {
                break;
            }
            // Paused (or paused and resumed) after the time fell due: no tick; the pause set
            // the due time anew.
            if (s.paused || clock.SleeperDue(s.sleeper) > clock.NowMs()) {
                continue;
            }
            s.ticking = true;
        }
        s.tick();
        std::lock_guard guard(s.lock);
        s.ticking = false;
        // Every due time is run on virtual time, so a test sees each tick of the time it
        // advanced. A tick that paused the timer leaves it without a due time.
        const uint64_t due = clock.SleeperDue(s.sleeper);
        clock.SetSleeperDue(s.sleeper, s.paused ? VirtualClock::kNever : due + s.period);
    }
    clock.RemoveSleeper(s.sleeper);
}

}  // namespace LumoUI
