// The worker thread of the main window. It sleeps until it is woken (a command was queued, a
// macro is waiting, streaming was switched on), runs the worker step at once, and then keeps
// running it every 16 ms on fixed deadlines for as long as the step says it has more to do; a
// late step does not cause a burst of catch-up steps. With nothing to do it waits without a
// time limit, so an idle program does not wake for it.
//
// Time is the window system's clock: real time in the program, virtual time in tests, where
// every step that falls due in the time a test advances has run before the advance returns.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace LumoUI {
class VirtualClock;
}

class CThreadBasic {
public:
    static constexpr unsigned kIntervalMs = 16;

    CThreadBasic() = default;
    // The derived class must Stop the thread in its own destructor, before its members go.
    virtual ~CThreadBasic();
    CThreadBasic(const CThreadBasic&) = delete;
    CThreadBasic& operator=(const CThreadBasic&) = delete;

    // Starts the thread, asleep until the first Wake. False when it already runs.
    bool Start();
    // Ends the thread and waits for it; a step in progress is finished first. On a thread with
    // a message queue the calls other threads send to it are served meanwhile, so a step that
    // waits for the window thread cannot hold it up. Never from the step itself.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }
    // From any thread: run a step soon (at once when the thread is asleep).
    void Wake();

    // How often the thread woke (a step or a stop) since it started; for idle measurements.
    uint64_t Wakeups() const { return wakeups_.load(); }
    uint64_t Steps() const { return steps_.load(); }
    // Whether the thread waits for a wake, with no deadline of its own.
    bool IsAsleep() const;

protected:
    // One worker step, on the worker thread.
    virtual void ThreadStep() = 0;
    // Asked after every step: true keeps the 16 ms cadence going.
    virtual bool HasMoreWork() = 0;

private:
    void RunOnRealTime();
    void RunOnVirtualTime();
    // Runs one step; whether the next one is due on the cadence.
    bool Step();

    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool woken_ = false;
    bool asleep_ = true;
    bool finished_ = false;
    LumoUI::VirtualClock* virtualClock_ = nullptr;
    int sleeper_ = 0;
    std::thread thread_;
    std::atomic<uint64_t> wakeups_{0};
    std::atomic<uint64_t> steps_{0};
};
