// A thread that runs a step at once and then once per period until it is stopped. Between
// steps it blocks on a condition variable, so Stop wakes it at once; a late step does not
// cause a burst of catch-up steps.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class PeriodicThread {
public:
    using Period = std::function<std::chrono::microseconds()>;

    PeriodicThread() = default;
    ~PeriodicThread() { Stop(); }
    PeriodicThread(const PeriodicThread&) = delete;
    PeriodicThread& operator=(const PeriodicThread&) = delete;

    // Starts the thread; `period` is asked before every wait, so it may change. False when
    // it already runs.
    bool Start(Period period, std::function<void()> step);
    // Wakes the thread and waits for it; no step runs after Stop returns. Never from a step.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

private:
    void Run(const Period& period, const std::function<void()>& step);

    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};
