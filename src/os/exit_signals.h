// The requests to end the program that come as signals: SIGTERM (the session ends, the system
// shuts down, `kill`), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal or session went
// away). They are blocked in every thread and taken by one thread of their own, which sleeps
// until one arrives, so the program ends through its own exit path instead of the signal's
// default action.
#pragma once

#include <functional>
#include <thread>

#include "os/unique_fd.h"

class ExitSignals {
public:
    ExitSignals() = default;
    ~ExitSignals() { Stop(); }
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // Blocks the three signals in the calling thread. Call it first thing in main, before any
    // other thread starts, so that every thread inherits the mask; a signal that arrives before
    // Start waits for it.
    static void Block();

    // Takes the signals on a thread of its own from now on: `onSignal` runs there with the
    // signal's number for each. False when the signals cannot be watched.
    bool Start(std::function<void(int signal)> onSignal);
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

private:
    void Run();

    std::function<void(int)> onSignal_;
    UniqueFd signals_;
    UniqueFd wake_;
    std::thread thread_;
};
