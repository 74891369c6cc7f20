/*
 * Runs a helper program as a child through posix_spawnp, with a merged environment, stdin from
 * /dev/null and stdout and stderr appended to a log, in a process group of its own. An object
 * tracks one pid_: Start ends any earlier child first, IsRunning reaps it without blocking, and
 * Stop signals the whole group, escalating from SIGTERM to SIGKILL after two seconds. WaitUntil
 * and SocketAccepts are polling helpers, for example waiting until the child's Unix socket takes
 * connections.
 */
#include "support/background_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

extern char** environ;

bool BackgroundProcess::Start(const std::vector<std::string>& argv,
                              const std::vector<std::string>& environment,
                              const std::string& logPath) {
    // Ending the earlier child first keeps its pid from being lost when pid_ is overwritten.
    Stop();
    // Keyed by the text before '=', so a later entry replaces an earlier one with the same name:
    // `environment` overrides the test's own values, e.g. a given PATH=... replaces the inherited
    // PATH.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        variables[text.substr(0, text.find('='))] = text;
    }
    for (const std::string& text : environment) {
        variables[text.substr(0, text.find('='))] = text;
    }
    // envStrings owns the texts that the envp pointers point into, so it must outlive the
    // posix_spawnp call.
    std::vector<std::string> envStrings;
    for (auto& [name, text] : variables) {
        envStrings.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& text : envStrings) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    // Copied because the spawn call takes non-const char pointers and argv is const.
    std::vector<std::string> args = argv;
    std::vector<char*> arguments;
    for (std::string& argument : args) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout is opened on the log in append mode, created with mode 0644 when missing; the dup2
    // comes after that open, so stderr lands in the same log.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Its own process group, so that what it starts ends with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A process group of 0 makes the child's group id equal its pid, which is why Stop can signal
    // -pid_.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int spawned =
        posix_spawnp(&pid_, arguments[0], &actions, &attributes, arguments.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number and does not set errno; on failure pid_ goes back to -1
    // so the object counts as not running.
    if (spawned != 0) {
        pid_ = -1;
        return false;
    }
    return true;
}

bool BackgroundProcess::IsRunning() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    // With WNOHANG the call returns 0 while the child runs; once it is reaped, pid_ is forgotten.
    // A failing call counts as still running.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void BackgroundProcess::Stop() {
    if (pid_ <= 0) {
        return;
    }
    kill(-pid_, SIGTERM);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int status = 0;
    while (true) {
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        // An interrupted wait is retried; any other error ends the loop, as there is nothing left
        // to wait for.
        if (ended == pid_ || (ended < 0 && errno != EINTR)) {
            break;
        }
        if (std::chrono::steady_clock::now() > limit) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // What it started in its group goes too.
    kill(-pid_, SIGKILL);
    pid_ = -1;
}

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // One last check after the deadline, so a condition that turned true during the final
            // sleep still counts.
            return ready();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool SocketAccepts(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The last byte of sun_path stays zero from the {} initialisation, so a path that is too long
    // is cut short but still terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // The socket is closed right away; success only shows that something listening accepted the
    // connection.
    const bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}
