#include "os/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "os/unique_fd.h"

extern char** environ;

namespace {

constexpr int kKillGraceMs = 1000;

// File actions and attributes of a spawn, released with their owner.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Standard output into `output`, input and errors on /dev/null; signals as a fresh
    // program expects them, whatever this thread blocks or ignores.
    bool Prepare(int output) {
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGTERM);
        sigaddset(&defaults, SIGINT);
        return posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&actions_, output, 1) == 0 &&
               posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0 &&
               posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
               posix_spawnattr_setflags(&attributes_,
                                        POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

int PollRetrying(pollfd* fds, nfds_t count, int timeoutMs) {
    int ready = 0;
    do {
        ready = poll(fds, count, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready;
}

// Appends what can be read now; false at the end of the output or on an error.
bool ReadAvailable(int fd, std::string& output, size_t maxOutput) {
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got > 0) {
            const size_t room = maxOutput - std::min(maxOutput, output.size());
            output.append(buffer.data(), std::min(room, static_cast<size_t>(got)));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return got < 0 && errno == EAGAIN;
    }
}

// Waits up to `timeoutMs` for the process descriptor to report the end; true when it did.
bool WaitForEnd(int pidfd, int timeoutMs) {
    pollfd entry{pidfd, POLLIN, 0};
    return PollRetrying(&entry, 1, timeoutMs) > 0;
}

}  // namespace

ChildProcessResult RunChildProcess(const std::vector<std::string>& argv, std::stop_token stop,
                                   size_t maxOutput) {
    ChildProcessResult result;
    if (argv.empty()) {
        return result;
    }
    std::array<int, 2> pipeEnds{};
    if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
        return result;
    }
    UniqueFd readEnd(pipeEnds[0]);
    UniqueFd writeEnd(pipeEnds[1]);
    UniqueFd stopEvent(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    SpawnSetup setup;
    if (!stopEvent.IsValid() || !setup.Prepare(writeEnd.Get())) {
        return result;
    }
    std::vector<char*> arguments;
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, arguments[0], setup.Actions(), setup.Attributes(), arguments.data(),
                     environ) != 0) {
        return result;
    }
    result.started = true;
    writeEnd.Reset();
    // The system call itself: the C library's declaration of its wrapper is not usable from
    // C++ everywhere.
    UniqueFd process(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    fcntl(readEnd.Get(), F_SETFL, fcntl(readEnd.Get(), F_GETFL) | O_NONBLOCK);

    const std::stop_callback wake(stop, [fd = stopEvent.Get()] {
        const uint64_t one = 1;
        static_cast<void>(write(fd, &one, sizeof one));
    });
    bool outputOpen = true;
    for (;;) {
        std::array<pollfd, 3> fds{{{stopEvent.Get(), POLLIN, 0},
                                   {process.Get(), POLLIN, 0},
                                   {outputOpen ? readEnd.Get() : -1, POLLIN, 0}}};
        if (PollRetrying(fds.data(), fds.size(), -1) < 0) {
            break;
        }
        if (fds[0].revents != 0) {
            result.stopped = true;
            kill(pid, SIGTERM);
            if (!process.IsValid() || !WaitForEnd(process.Get(), kKillGraceMs)) {
                kill(pid, SIGKILL);
            }
            break;
        }
        if (fds[2].revents != 0) {
            outputOpen = ReadAvailable(readEnd.Get(), result.output, maxOutput);
        }
        // Without a process descriptor the end of the output stands for the end.
        if (fds[1].revents != 0 || (!process.IsValid() && !outputOpen)) {
            ReadAvailable(readEnd.Get(), result.output, maxOutput);
            break;
        }
    }

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
