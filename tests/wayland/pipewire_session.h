// A PipeWire server of a test's own: a private runtime folder (which the test process takes
// as XDG_RUNTIME_DIR), a private session bus, pipewire and WirePlumber to link the streams.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>

#include "support/background_process.h"
#include "support/private_session_bus.h"
#include "support/temp_folder.h"

// Members are built in declaration order, so the runtime folder and environment exist before the
// bus and the processes start; each failing step sets failure_ and stops, leaving IsRunning false.
class PipeWireSession {
public:
    PipeWireSession() {
        // Limited to its owner, as an XDG runtime folder must be.
        chmod(runtime_.Path().c_str(), 0700);
        environment_.Set("XDG_RUNTIME_DIR", runtime_.Path());
        environment_.Unset("PIPEWIRE_REMOTE");
        if (!bus_.IsRunning()) {
            failure_ = "no private session bus: " + bus_.Failure();
            return;
        }
        const std::vector<std::string> variables = {
            "XDG_RUNTIME_DIR=" + runtime_.Path(), "DBUS_SESSION_BUS_ADDRESS=" + bus_.Address(),
            "HOME=" + runtime_.Path(), "XDG_CONFIG_HOME=" + runtime_ / "config",
            "XDG_STATE_HOME=" + runtime_ / "state"};
        if (!pipewire_.Start({"pipewire"}, variables, runtime_ / "pipewire.log")) {
            failure_ = "pipewire cannot be started (not installed?)";
            return;
        }
        // Waits up to ten seconds for pipewire's socket to accept before WirePlumber starts
        // against it.
        if (!WaitUntil([&] { return SocketAccepts(Socket()); }, std::chrono::seconds(10))) {
            failure_ = "pipewire did not open its socket";
            return;
        }
        if (!wireplumber_.Start({"wireplumber"}, variables, runtime_ / "wireplumber.log")) {
            failure_ = "wireplumber cannot be started (not installed?)";
        }
    }

    bool IsRunning() const { return failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    // The pipewire-0 socket inside the private runtime folder.
    std::string Socket() const { return runtime_ / "pipewire-0"; }
    const std::string& BusAddress() const { return bus_.Address(); }
    const TempFolder& Runtime() const { return runtime_; }

private:
    TempFolder runtime_;
    ScopedEnvironment environment_;
    PrivateSessionBus bus_;
    BackgroundProcess pipewire_;
    BackgroundProcess wireplumber_;
    std::string failure_;
};
