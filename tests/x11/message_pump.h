// Dispatching this thread's window messages in the X11 tests until a condition holds.
#pragma once

#include <chrono>
#include <functional>

#include "lumoui/win/win_api.h"

namespace x11test {

// Dispatches this thread's messages until `done` holds, for five seconds at most; a 10 ms timer
// wakes the loop so that `done` may watch the server as well as the messages.
inline bool PumpUntil(const std::function<bool()>& done) {
    const UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool held = false;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) {
            held = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            break;
        }
        WaitMessage();
    }
    KillTimer(nullptr, tick);
    return held;
}

}  // namespace x11test
