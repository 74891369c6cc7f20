// A private PulseAudio server for a test: its own runtime and home folder, a socket that
// takes anonymous clients, and null sinks whose monitors can be captured. Ended with the
// object. Also a tone player and a way to change the default sink, through the command-line
// clients.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "support/run_command.h"
#include "support/temp_folder.h"

extern char** environ;

namespace pulsetest {

struct NullSink {
    std::string name;
    int rate = 48000;
    int channels = 2;
};

inline bool Accepts(const std::string& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}

class PulseServer {
public:
    // The first sink becomes the default one.
    explicit PulseServer(const std::vector<NullSink>& sinks) : socket_(folder_ / "native") {
        std::vector<std::string> args = {
            "pulseaudio",
            "--daemonize=no",
            "--exit-idle-time=-1",
            "--use-pid-file=no",
            "--system=no",
            "--realtime=no",
            "--high-priority=no",
            "-n",
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_};
        for (const NullSink& sink : sinks) {
            args.push_back("--load=module-null-sink sink_name=" + sink.name +
                           " rate=" + std::to_string(sink.rate) +
                           " channels=" + std::to_string(sink.channels));
        }
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        // The server keeps its state and cookie in the test's folder, never in a real home.
        std::vector<std::string> variables = {
            "HOME=" + folder_.Path(), "XDG_RUNTIME_DIR=" + folder_.Path(),
            "XDG_CONFIG_HOME=" + folder_ / "config", "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& v : variables) {
            envp.push_back(v.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid_ = -1;
            failure_ = "pulseaudio cannot be started (not installed?)";
            return;
        }
        // Ready once its socket takes a connection; given up when the server ends or after
        // ten seconds.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Accepts(socket_)) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                failure_ = "pulseaudio ended while starting";
                return;
            }
            if (std::chrono::steady_clock::now() > limit) {
                failure_ = "pulseaudio did not open its socket";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~PulseServer() { Kill(); }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool Running() const { return failure_.empty() && pid_ > 0; }
    // Why the server is not running.
    const std::string& Failure() const { return failure_; }
    // The address clients connect to, as PULSE_SERVER takes it.
    std::string Address() const { return "unix:" + socket_; }
    // Ends the server at once, as a crash would.
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    TempFolder folder_;
    std::string socket_;
    pid_t pid_ = -1;
    std::string failure_;
};

// Makes `sink` the server's default sink; false when the server did not do it.
inline bool SetDefaultSink(const std::string& server, const std::string& sink) {
    return RunCommand("pactl --server=" + ShellQuote(server) + " set-default-sink " +
                      ShellQuote(sink) + " 2>/dev/null")
               .exitCode == 0;
}

// Plays a sine into a sink until the object ends: pacat plays what a thread of the test feeds
// it. The player is a process of its own so that the code under test is the only client of the
// library in the test's process: connections in one process share the library's buffer pools,
// whose lock-free hand-overs the thread sanitizer cannot see.
class TonePlayer {
public:
    TonePlayer(const std::string& server, const NullSink& sink, double frequency, float amplitude) {
        int ends[2] = {-1, -1};
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            return;
        }
        // A short buffer: the tone is heard soon after it starts.
        std::vector<std::string> args = {"pacat",
                                         "--playback",
                                         "--raw",
                                         "--server=" + server,
                                         "--device=" + sink.name,
                                         "--format=float32le",
                                         "--rate=" + std::to_string(sink.rate),
                                         "--channels=" + std::to_string(sink.channels),
                                         "--latency-msec=50",
                                         "--stream-name=tone"};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "pacat", &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        feed_ = ends[0];
        if (pid_ < 0) {
            return;
        }
        thread_ = std::thread([this, sink, frequency, amplitude] {
            const int frames = sink.rate / 100;
            std::vector<float> chunk(static_cast<size_t>(frames * sink.channels));
            for (long frame = 0; !stop_; frame += frames) {
                for (int f = 0; f < frames; ++f) {
                    const float v =
                        amplitude *
                        static_cast<float>(std::sin(2 * std::numbers::pi * frequency *
                                                    static_cast<double>(frame + f) / sink.rate));
                    for (int c = 0; c < sink.channels; ++c) {
                        chunk[static_cast<size_t>(f * sink.channels + c)] = v;
                    }
                }
                // Blocks for as long as the player's buffer is full: the tone plays in real
                // time. Ends when the player has gone.
                const auto* bytes = reinterpret_cast<const char*>(chunk.data());
                size_t left = chunk.size() * sizeof(float);
                while (left > 0 && !stop_) {
                    const ssize_t sent = send(feed_, bytes, left, MSG_NOSIGNAL);
                    if (sent <= 0) {
                        return;
                    }
                    bytes += sent;
                    left -= static_cast<size_t>(sent);
                }
            }
        });
    }
    ~TonePlayer() {
        stop_ = true;
        // The player ends first, which wakes a feeding thread blocked on a full buffer.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (thread_.joinable()) {
            thread_.join();
        }
        if (feed_ >= 0) {
            close(feed_);
        }
    }
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

private:
    pid_t pid_ = -1;
    int feed_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace pulsetest
