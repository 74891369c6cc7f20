#include "os/exit_signals.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>

#include <cerrno>
#include <cstdint>

namespace {

sigset_t ExitSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void ExitSignals::Block() {
    const sigset_t set = ExitSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool ExitSignals::Start(std::function<void(int)> onSignal) {
    if (IsRunning()) {
        return false;
    }
    Block();
    const sigset_t set = ExitSignalSet();
    signals_.Reset(signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
    wake_.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!signals_.IsValid() || !wake_.IsValid()) {
        signals_.Reset();
        wake_.Reset();
        return false;
    }
    onSignal_ = std::move(onSignal);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void ExitSignals::Run() {
    pthread_setname_np(pthread_self(), "exit signals");
    for (;;) {
        pollfd fds[2] = {{wake_.Get(), POLLIN, 0}, {signals_.Get(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            return;
        }
        signalfd_siginfo info{};
        while (read(signals_.Get(), &info, sizeof info) == sizeof info) {
            if (onSignal_) {
                onSignal_(static_cast<int>(info.ssi_signo));
            }
        }
    }
}

void ExitSignals::Stop() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        static_cast<void>(write(wake_.Get(), &one, sizeof one));
        thread_.join();
    }
    signals_.Reset();
    wake_.Reset();
}
