// A program a test runs beside itself (a server, a desktop service): started with extra
// environment variables, its output in a log file, ended with the object (SIGTERM, then
// SIGKILL when it does not go within two seconds).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class BackgroundProcess {
public:
    BackgroundProcess() = default;
    ~BackgroundProcess() { Stop(); }
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // Starts `argv` (looked up in PATH) with the environment of the test plus `environment`
    // ("NAME=value" each, replacing what the test has). False when it cannot be started.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& logPath);
    void Stop();
    bool IsRunning();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Asks `ready` every 10 ms until it holds or `limit` passes; what it said last. For things
// that give no event to wait on (a socket appearing in a folder).
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit);
// Whether a Unix socket at `path` takes a connection.
bool SocketAccepts(const std::string& path);
