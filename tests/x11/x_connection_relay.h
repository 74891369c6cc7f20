// Relays X connections made over TCP on the loopback address to a private server's socket, so
// a test can cut its clients off the server while the display name stays its own: a display
// number freed by a stopped server is soon taken by another test's server, and a client that
// connects again would reach that one.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace x11test {

class XConnectionRelay {
public:
    // `display` is the server's own name, ":N".
    explicit XConnectionRelay(const std::string& display)
        : socketPath_("/tmp/.X11-unix/X" + display.substr(1)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        wake_ = eventfd(0, EFD_CLOEXEC);
        if (listener_ < 0 || wake_ < 0) {
            return;
        }
        // X over TCP uses port 6000 + display number: take the first free one.
        for (int number = 50; number < 1000 && display_.empty(); ++number) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(6000 + number));
            if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(listener_, 8) == 0) {
                display_ = "127.0.0.1:" + std::to_string(number);
            }
        }
        if (!display_.empty()) {
            thread_ = std::thread([this] { Run(); });
        }
    }

    ~XConnectionRelay() {
        if (thread_.joinable()) {
            stopping_ = true;
            Wake();
            thread_.join();
        }
        for (const auto& [client, server] : pairs_) {
            close(client);
            close(server);
        }
        if (listener_ >= 0) {
            close(listener_);
        }
        if (wake_ >= 0) {
            close(wake_);
        }
    }

    XConnectionRelay(const XConnectionRelay&) = delete;
    XConnectionRelay& operator=(const XConnectionRelay&) = delete;

    bool Running() const { return !display_.empty(); }
    // The name clients connect with.
    const std::string& Display() const { return display_; }

    // Closes every relayed connection and refuses new ones, as a server that went away.
    void Cut() {
        cut_ = true;
        Wake();
        // The relay thread closes the connections; wait until it has.
        cutDone_.wait(false);
    }

    // Lets clients connect again, as a server that came back.
    void Resume() {
        cutDone_.wait(false);
        cutDone_ = false;
        cut_ = false;
    }

private:
    void Wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
    }

    int ConnectToServer() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath_.c_str(), sizeof address.sun_path - 1);
        if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    // Copies what one side sent to the other; false once either side closed.
    static bool Pass(int from, int to) {
        char buffer[65536];
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        for (ssize_t sent = 0; sent < got;) {
            const ssize_t n = write(to, buffer + sent, static_cast<size_t>(got - sent));
            if (n <= 0) {
                return false;
            }
            sent += n;
        }
        return true;
    }

    void CloseAll() {
        for (const auto& [client, server] : pairs_) {
            close(client);
            close(server);
        }
        pairs_.clear();
    }

    void Run() {
        while (!stopping_) {
            if (cut_ && !cutDone_) {
                CloseAll();
                cutDone_ = true;
                cutDone_.notify_all();
            }
            std::vector<pollfd> fds = {{wake_, POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const auto& [client, server] : pairs_) {
                fds.push_back({client, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), -1) <= 0) {
                continue;
            }
            if (fds[0].revents != 0) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = read(wake_, &count, sizeof count);
                continue;
            }
            // Pairs accepted below were not polled yet.
            const size_t polled = pairs_.size();
            if (fds[1].revents != 0) {
                const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = cut_ || client < 0 ? -1 : ConnectToServer();
                if (server < 0) {
                    if (client >= 0) {
                        close(client);
                    }
                } else {
                    pairs_.emplace_back(client, server);
                }
            }
            for (size_t i = 0; i < polled; ++i) {
                const auto [client, server] = pairs_[i];
                const short fromClient = fds[2 + 2 * i].revents;
                const short fromServer = fds[3 + 2 * i].revents;
                const bool open = (fromClient == 0 || Pass(client, server)) &&
                                  (fromServer == 0 || Pass(server, client));
                if (!open) {
                    close(client);
                    close(server);
                    pairs_[i] = {-1, -1};
                }
            }
            std::erase(pairs_, std::pair{-1, -1});
        }
    }

    std::string socketPath_;
    std::string display_;
    int listener_ = -1;
    int wake_ = -1;
    std::vector<std::pair<int, int>> pairs_;  // relay thread only, until it ends
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> cut_ = false;
    std::atomic<bool> cutDone_ = false;
    std::thread thread_;
};

}  // namespace x11test
