// How a second start reaches the copy of the program that runs already: the first copy owns a
// name on the session bus, made from the program name, whose Show call brings its window
// forward and whose Run call carries out a request (a list of strings, answered by a list of
// strings); where there is no session bus it listens on a socket beside its lock file instead.
// The second copy asks through either and then leaves.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lumoui/base/cstring.h"
#include "os/bus_connection.h"
#include "os/unique_fd.h"

// The bus name of a program name: "org.brimlow." and the name with every character that a bus
// name cannot hold replaced by '_'.
std::string InstanceBusName(const CString& programName);
// The socket beside the lock file of a program name.
CString InstanceSocketPath(const CString& programName);

// Carries out a request of a second start; what it returns goes back to it.
using InstanceRequestHandler =
    std::function<std::vector<std::string>(const std::vector<std::string>& request)>;

class InstanceActivationServer {
public:
    static constexpr const char* kObjectPath = "/org/brimlow/Instance";
    static constexpr const char* kInterface = "org.brimlow.Instance";

    InstanceActivationServer() = default;
    ~InstanceActivationServer() { Stop(); }
    InstanceActivationServer(const InstanceActivationServer&) = delete;
    InstanceActivationServer& operator=(const InstanceActivationServer&) = delete;

    // Serves requests for `programName`: on `bus` when it is open, else on the socket. `show`
    // runs on the serving thread for each request to show the window; `run` on a thread of
    // its own for each request to run something (none refuses them). Call it while holding
    // the instance lock. False when neither could be set up.
    bool Start(const CString& programName, BusConnection& bus, std::function<void()> show,
               InstanceRequestHandler run = {});
    void Stop();
    bool IsServing() const { return busServing_ || listener_.IsValid(); }
    bool ServesOnBus() const { return busServing_; }

private:
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                       gpointer data);
    void Listen();
    void Serve(int client);
    // Runs `run` on a thread of its own, which Stop waits for.
    void RunAside(std::function<void()> run);

    std::function<void()> show_;
    InstanceRequestHandler run_;
    std::mutex runsLock_;
    std::vector<std::thread> runs_;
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
// The second start with something to run: asks the first copy to run `request` and waits for
// its answer as long as running it takes (`runLimitMs` at most). True, with the answer in
// `reply`, when it answered; a first copy that is still starting gets up to `waitMs`.
bool RequestRunInFirstInstance(const CString& programName, const std::vector<std::string>& request,
                               std::vector<std::string>& reply, const std::string& busAddress = {},
                               int waitMs = 2000, int runLimitMs = 120000);
