// A private PulseAudio server for a test: its own runtime and home folder, a socket that
// takes anonymous clients, and null sinks whose monitors can be captured. Ended with the
// object. Also a tone player and a way to change the default sink, through the client library.
#pragma once

#include <fcntl.h>
#include <pulse/pulseaudio.h>
#include <pulse/simple.h>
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
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "test");
    bool done = false;
    bool ok = false;
    if (pa_context_connect(context, server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        pa_operation* op = nullptr;
        struct Result {
            bool* done;
            bool* ok;
        } result{&done, &ok};
        while (!done && std::chrono::steady_clock::now() < limit) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) {
                break;
            }
            if (state == PA_CONTEXT_READY && op == nullptr) {
                op = pa_context_set_default_sink(
                    context, sink.c_str(),
                    [](pa_context*, int success, void* data) {
                        auto* r = static_cast<Result*>(data);
                        *r->ok = success != 0;
                        *r->done = true;
                    },
                    &result);
            }
            // Waits for the server's next message, at most 100 ms at a time.
            if (pa_mainloop_prepare(loop, 100000) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0) {
                break;
            }
        }
        if (op != nullptr) {
            pa_operation_unref(op);
        }
        pa_context_disconnect(context);
    }
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return ok;
}

// Plays a sine into a sink on a thread of its own until the object ends.
class TonePlayer {
public:
    TonePlayer(const std::string& server, const NullSink& sink, double frequency, float amplitude) {
        thread_ = std::thread([this, server, sink, frequency, amplitude] {
            pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(sink.rate),
                                static_cast<uint8_t>(sink.channels)};
            // A short buffer: the tone is heard 50 ms after it starts.
            pa_buffer_attr buffer;
            std::memset(&buffer, 0xFF, sizeof buffer);
            buffer.prebuf = static_cast<uint32_t>(pa_usec_to_bytes(20000, &spec));
            buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(100000, &spec));
            int error = 0;
            pa_simple* stream =
                pa_simple_new(server.c_str(), "test", PA_STREAM_PLAYBACK, sink.name.c_str(), "tone",
                              &spec, nullptr, &buffer, &error);
            if (stream == nullptr) {
                return;
            }
            playing_ = true;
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
                // Blocks for as long as the server's buffer is full: the tone plays in real
                // time.
                if (pa_simple_write(stream, chunk.data(), chunk.size() * sizeof(float), &error) <
                    0) {
                    break;
                }
            }
            pa_simple_free(stream);
        });
    }
    ~TonePlayer() {
        stop_ = true;
        thread_.join();
    }
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> playing_{false};
    std::thread thread_;
};

}  // namespace pulsetest
