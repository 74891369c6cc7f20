// Whole reads and writes through pipes, interrupted by signals while they block.
#include "os/fd_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "os/unique_fd.h"

namespace {

std::atomic<int> g_signals{0};

// A SIGUSR1 handler installed without SA_RESTART, so a blocking read or write that the signal
// interrupts fails with EINTR instead of being restarted by the kernel.
class InterruptingSignal {
public:
    InterruptingSignal() {
        struct sigaction action = {};
        action.sa_handler = [](int) { g_signals.fetch_add(1); };
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &previous_);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &previous_, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

private:
    struct sigaction previous_ = {};
};

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

Pipe MakePipe() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// The scheduler state of a thread of this process ('S' while it sleeps in a blocking call).
char ThreadState(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

template <typename Predicate>
bool WaitFor(Predicate predicate) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Interrupts `thread` with a signal once it sleeps in a blocking call.
void InterruptWhenBlocked(std::thread& thread, const std::atomic<pid_t>& tid) {
    ASSERT_TRUE(WaitFor([&] { return tid.load() != 0 && ThreadState(tid.load()) == 'S'; }));
    const int before = g_signals.load();
    pthread_kill(thread.native_handle(), SIGUSR1);
    ASSERT_TRUE(WaitFor([&] { return g_signals.load() > before; }));
}

TEST(FdIoTest, ReadToEndGoesOnAfterAnInterruptedRead) {
    const InterruptingSignal signal;
    Pipe pipe = MakePipe();
    std::atomic<pid_t> tid{0};
    std::string bytes = "kept:";
    bool read = false;
    std::thread reader([&] {
        tid = static_cast<pid_t>(syscall(SYS_gettid));
        read = ReadToEnd(pipe.read.Get(), bytes);
    });
    InterruptWhenBlocked(reader, tid);
    EXPECT_TRUE(WriteAll(pipe.write.Get(), "after the signal"));
    pipe.write.Reset();
    reader.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(bytes, "kept:after the signal");
}

TEST(FdIoTest, WriteAllGoesOnAfterWritesCutShortOrInterruptedBySignals) {
    const InterruptingSignal signal;
    Pipe pipe = MakePipe();
    // Far more than the pipe holds, so the writer blocks with part of it written.
    std::string sent(1 << 20, '\0');
    for (size_t i = 0; i < sent.size(); ++i) {
        sent[i] = static_cast<char>(i * 7 + i / 251);
    }
    std::atomic<pid_t> tid{0};
    bool written = false;
    std::thread writer([&] {
        tid = static_cast<pid_t>(syscall(SYS_gettid));
        written = WriteAll(pipe.write.Get(), sent);
        pipe.write.Reset();
    });
    // The first signal cuts the blocked write short; the second interrupts the write of the
    // rest before it has written anything.
    InterruptWhenBlocked(writer, tid);
    InterruptWhenBlocked(writer, tid);
    std::string received;
    EXPECT_TRUE(ReadToEnd(pipe.read.Get(), received));
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

TEST(FdIoTest, ReportsFailuresWithTheirErrorNumber) {
    Pipe pipe = MakePipe();
    ASSERT_TRUE(WriteAll(pipe.write.Get(), "0123456789"));
    pipe.write.Reset();
    std::string bytes;
    errno = 0;
    EXPECT_FALSE(ReadToEnd(pipe.read.Get(), bytes, 9));
    EXPECT_EQ(errno, EFBIG);

    // Writing into a pipe whose reader is gone: EPIPE (SIGPIPE is ignored meanwhile).
    Pipe closed = MakePipe();
    closed.read.Reset();
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    errno = 0;
    EXPECT_FALSE(WriteAll(closed.write.Get(), "lost"));
    EXPECT_EQ(errno, EPIPE);
    sigaction(SIGPIPE, &previous, nullptr);

    EXPECT_FALSE(ReadToEnd(-1, bytes));
    EXPECT_EQ(errno, EBADF);
}

TEST(FdIoTest, UniqueFdCloseReportsAndForgetsTheDescriptor) {
    Pipe pipe = MakePipe();
    const int fd = pipe.write.Get();
    EXPECT_TRUE(pipe.write.Close());
    EXPECT_FALSE(pipe.write.IsValid());
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
    // Closing nothing succeeds, and the destructor closes nothing twice.
    EXPECT_TRUE(pipe.write.Close());
}

}  // namespace
