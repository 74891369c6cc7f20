// How a second start reaches the copy of the program that runs already: the first copy owns a
// name on the session bus, made from the program name, whose Show call brings its window
// forward; where there is no session bus it listens on a socket beside its lock file instead.
// The second copy asks through either and then leaves.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "lumoui/base/cstring.h"
#include "os/bus_connection.h"
#include "os/unique_fd.h"

// The bus name of a program name: "org.brimlow." and the name with every character that a bus
// name cannot hold replaced by '_'.
std::string InstanceBusName(const CString& programName);
// The socket beside the lock file of a program name.
CString InstanceSocketPath(const CString& programName);

class InstanceActivationServer {
public:
    static constexpr const char* kObjectPath = "/org/brimlow/Instance";
    static constexpr const char* kInterface = "org.brimlow.Instance";

    InstanceActivationServer() = default;
    ~InstanceActivationServer() { Stop(); }
    InstanceActivationServer(const InstanceActivationServer&) = delete;
    InstanceActivationServer& operator=(const InstanceActivationServer&) = delete;

    // Serves requests for `programName`: on `bus` when it is open, else on the socket. `show`
    // runs on the serving thread for each request. Call it while holding the instance lock.
    // False when neither could be set up.
    bool Start(const CString& programName, BusConnection& bus, std::function<void()> show);
    void Stop();
    bool IsServing() const { return busServing_ || listener_.IsValid(); }
    bool ServesOnBus() const { return busServing_; }

private:
    void Listen();

    std::function<void()> show_;
    BusConnection* bus_ = nullptr;
    unsigned object_ = 0;
    unsigned owner_ = 0;
    bool busServing_ = false;
    UniqueFd listener_;
    UniqueFd wake_;
    std::string socketPath_;
    std::thread thread_;
};

// The second start: asks the first copy to show its window, on the session bus at
// `busAddress` (the session bus when empty) and otherwise on the socket. A first copy that is
// still starting gets up to `waitMs` to answer. True when it answered.
bool RequestShowFirstInstance(const CString& programName, const std::string& busAddress = {},
                              int waitMs = 2000);
