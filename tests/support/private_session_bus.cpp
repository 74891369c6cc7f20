/*
 * Starts a private dbus-daemon from a config written into a temporary folder and learns its client
 * address. The constructor spawns the daemon with standard output on a pipe and standard error on
 * /dev/null, then waits up to ten seconds for the first line it prints, the address. failure_
 * holds the reason when any step fails; the destructor sends SIGTERM and reaps the child.
 */
#include "support/private_session_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <vector>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 10000;

std::string Config(const std::string& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" +
           socket +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// Reads one line from `fd` within the time limit; empty when none came.
std::string ReadLine(int fd, int timeoutMs) {
    // One deadline covers all polls, so several partial reads cannot stretch the wait past
    // timeoutMs; text after the first newline is dropped.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd entry{fd, POLLIN, 0};
        if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) {
            return {};
        }
        std::array<char, 256> buffer{};
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got <= 0) {
            return {};
        }
        line.append(buffer.data(), static_cast<size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    const std::string config = folder_ / "session.conf";
    folder_.WriteFile("session.conf", Config(folder_ / "bus"));
    std::array<int, 2> pipeEnds{};
    if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
        failure_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The daemon's standard output becomes the pipe, so the line --print-address=1 prints arrives
    // there; only the dup2 copy loses close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv = {"dbus-daemon", "--config-file=" + config, "--nofork",
                                     "--print-address=1"};
    std::vector<char*> arguments;
    // arguments points into argv's strings, so argv must live until posix_spawnp returns.
    for (std::string& argument : argv) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    const int spawned =
        posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that a daemon exiting without printing gives end of file
    // instead of waiting out the limit.
    close(pipeEnds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(pipeEnds[0]);
        failure_ = "dbus-daemon is not installed";
        return;
    }
    address_ = ReadLine(pipeEnds[0], kStartTimeoutMs);
    close(pipeEnds[0]);
    // pid_ stays set here, so the destructor still stops a daemon that started but printed nothing
    // in time.
    if (address_.empty()) {
        failure_ = "dbus-daemon did not start";
    }
}

PrivateSessionBus::~PrivateSessionBus() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Retrying on EINTR makes sure the child is reaped before the object goes.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}
