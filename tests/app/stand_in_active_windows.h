// A desktop whose active window the test or benchmark sets: Activate tells the program, as a
// window manager would when the user focuses another window.
#pragma once

#include <mutex>
#include <utility>

#include "os/active_window_source.h"

class StandInActiveWindows final : public ActiveWindowSource {
public:
    bool Start(Callback onActiveWindow) override {
        const std::lock_guard guard(lock_);
        callback_ = std::move(onActiveWindow);
        return true;
    }
    void Stop() override {
        const std::lock_guard guard(lock_);
        callback_ = {};
    }
    void Activate(const WindowIdentity& window) {
        const std::lock_guard guard(lock_);
        if (callback_) {
            callback_(window);
        }
    }

private:
    std::mutex lock_;
    Callback callback_;
};
