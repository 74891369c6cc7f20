// The built program run in the background by a test: its standard output read line by line,
// ended by a signal, its exit status collected. Everything waits with a time limit.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

class RunningProgram {
public:
    explicit RunningProgram(std::vector<std::string> argv) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        std::vector<char*> arguments;
        for (std::string& argument : argv) {
            arguments.push_back(argument.data());
        }
        arguments.push_back(nullptr);
        if (posix_spawn(&pid_, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        output_ = ends[0];
    }
    ~RunningProgram() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            Wait(std::chrono::seconds(10));
        }
        if (output_ >= 0) {
            close(output_);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Reads until a line that starts with `prefix`; the line, or none when the output ended
    // or the time passed first.
    std::optional<std::string> WaitForLine(const std::string& prefix,
                                           std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (size_t end = text_.find('\n'); end != std::string::npos; end = text_.find('\n')) {
                std::string line = text_.substr(0, end);
                text_.erase(0, end + 1);
                lines_.push_back(line);
                if (line.starts_with(prefix)) {
                    return line;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{output_, POLLIN, 0};
            if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            std::array<char, 512> buffer{};
            const ssize_t got = read(output_, buffer.data(), buffer.size());
            if (got <= 0) {
                return std::nullopt;
            }
            text_.append(buffer.data(), static_cast<size_t>(got));
        }
    }

    void Signal(int signal) {
        if (pid_ > 0) {
            kill(pid_, signal);
        }
    }

    // The exit code once the program ended (-1 for a signal), none when it still runs after
    // the time limit.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        if (status_ || pid_ <= 0) {
            return status_;
        }
        const int process = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        pollfd entry{process, POLLIN, 0};
        const bool ended = process >= 0 && poll(&entry, 1, static_cast<int>(limit.count())) > 0;
        if (process >= 0) {
            close(process);
        }
        int status = 0;
        if (ended && waitpid(pid_, &status, 0) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string text_;
    std::vector<std::string> lines_;
    std::optional<int> status_;
};
