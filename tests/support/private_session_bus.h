// A D-Bus session bus of a test's own: a dbus-daemon started on a socket in a temporary
// folder, with a policy that lets every peer own any name, and stopped with the object.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/temp_folder.h"

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool IsRunning() const { return !address_.empty(); }
    // The bus's address for clients; empty when it is not running.
    const std::string& Address() const { return address_; }
    // Why it is not running (for GTEST_SKIP).
    const std::string& Failure() const { return failure_; }

private:
    TempFolder folder_;
    pid_t pid_ = -1;
    std::string address_;
    std::string failure_;
};
