/*
 * Sends each debug line to the handler a host or test installed, or else to standard error when
 * the debug environment variable is non-empty. The handler lives in a function-local static
 * guarded by a mutex, and the variable is read only once.
 */
#include "lumoui/base/debug_log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace LumoUI {

namespace {

std::mutex& HandlerLock() {
    static std::mutex lock;
    return lock;
}

std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

bool DebugWanted() {
    static const bool wanted = [] {
        const char* value = std::getenv("BRIMLOW_DEBUG");
        return value != nullptr && *value != 0;
    }();
    return wanted;
}

}  // namespace

void DebugLog(const std::string& line) {
    // The handler is copied under the lock and called after the lock is released. A handler that
    // logs or replaces the handler would otherwise deadlock on the non-recursive mutex.
    std::function<void(const std::string&)> handler;
    {
        const std::lock_guard guard(HandlerLock());
        handler = Handler();
    }
    if (handler) {
        handler(line);
    } else if (DebugWanted()) {
        std::fprintf(stderr, "debug: %s\n", line.c_str());
    }
}

void SetDebugLogHandler(std::function<void(const std::string&)> handler) {
    const std::lock_guard guard(HandlerLock());
    Handler() = std::move(handler);
}

}  // namespace LumoUI
