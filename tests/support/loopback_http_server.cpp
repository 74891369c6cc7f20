/*
 * Serves canned HTTP replies on a free loopback port and records each request. The constructor
 * creates a stop pipe, binds and listens, then starts AcceptLoop, which runs Handle on a new
 * thread for each accepted connection. Handle reads the request head, parses it, copies the reply
 * via ReplyFor, appends the request to requests_ and wakes WaitForRequest, then writes the
 * response. Every blocking wait goes through WaitReadable, which also watches the stop pipe, so
 * the single byte the destructor writes ends all threads before they are joined.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace {

// Once this many bytes have arrived without a blank line, reading stops and whatever came is
// parsed.
constexpr size_t kMaxRequestHead = 64 * 1024;

std::string NormalPath(std::string target) {
    // A proxy request names the whole address.
    if (const size_t scheme = target.find("://"); scheme != std::string::npos) {
        const size_t slash = target.find('/', scheme + 3);
        target = slash == std::string::npos ? "/" : target.substr(slash);
    }
    target = target.substr(0, target.find('?'));
    std::string path;
    for (const char c : target) {
        // A slash is kept only when the last kept character is not a slash, so runs of slashes
        // collapse to one.
        if (c != '/' || path.empty() || path.back() != '/') {
            path += c;
        }
    }
    return path;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take fewer bytes than offered, hence the loop; MSG_NOSIGNAL makes writing to a
        // closed peer return an error instead of raising SIGPIPE, which would end the test
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    int stop[2];
    // Any failure here or below returns with listener_ still -1, so IsRunning is false and no
    // thread starts.
    if (::pipe2(stop, O_CLOEXEC) != 0) {
        return;
    }
    stopRead_ = stop[0];
    stopWrite_ = stop[1];
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A zero port lets the kernel pick one; getsockname reads the chosen port back into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    listener_ = fd;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The byte is never read, so the pipe stays readable and every WaitReadable, current or later,
    // returns false.
    if (stopWrite_ >= 0) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(stopWrite_, &stop, 1);
    }
    // The acceptor is joined first so connections_ no longer grows while it is walked.
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (std::thread& connection : connections_) {
        connection.join();
    }
    for (const int fd : {listener_, stopRead_, stopWrite_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Serve(const std::string& path, HttpReply reply) {
    const std::lock_guard lock(lock_);
    // Keys are normalized like incoming paths, so Serve("/a//b") answers /a/b; serving a path
    // again replaces its reply.
    replies_[NormalPath(path)] = std::move(reply);
}

std::vector<HttpRequest> LoopbackHttpServer::Requests() const {
    const std::lock_guard lock(lock_);
    return requests_;
}

std::vector<std::string> LoopbackHttpServer::Paths() const {
    std::vector<std::string> paths;
    for (const HttpRequest& request : Requests()) {
        paths.push_back(request.path);
    }
    return paths;
}

bool LoopbackHttpServer::WaitForRequest(const std::string& path,
                                        std::chrono::milliseconds limit) const {
    std::unique_lock lock(lock_);
    // The predicate is checked before waiting, so an earlier request returns true at once; path is
    // compared with the normalized request.path, not the raw target.
    return requested_.wait_for(lock, limit, [&] {
        return std::any_of(requests_.begin(), requests_.end(),
                           [&](const HttpRequest& request) { return request.path == path; });
    });
}

// Returns a copy so Handle can build the response without holding lock_.
HttpReply LoopbackHttpServer::ReplyFor(const std::string& path) const {
    const std::lock_guard lock(lock_);
    const auto found = replies_.find(path);
    if (found == replies_.end()) {
        return HttpReply{.status = 404, .body = "Not Found"};
    }
    return found->second;
}

bool LoopbackHttpServer::WaitReadable(int fd) const {
    pollfd fds[] = {{fd, POLLIN, 0}, {stopRead_, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A stop wins even when fd is also ready; a hang-up on fd counts as readable, and the next
        // recv then returns 0.
        return ready > 0 && fds[1].revents == 0;
    }
}

void LoopbackHttpServer::AcceptLoop() {
    while (WaitReadable(listener_)) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        const std::lock_guard lock(lock_);
        // Each connection thread closes its own socket after Handle, which is what ends a body
        // sent without Content-Length.
        connections_.emplace_back([this, connection] {
            Handle(connection);
            ::close(connection);
        });
    }
}

void LoopbackHttpServer::Handle(int connection) {
    std::string head;
    char buffer[4096];
    // Bytes past the blank line, such as a request body, are read only incidentally and never
    // used.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead) {
        if (!WaitReadable(connection)) {
            return;
        }
        const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            return;
        }
        head.append(buffer, static_cast<size_t>(n));
    }
    HttpRequest request;
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const size_t space = first.find(' ');
    request.method = first.substr(0, space);
    request.target = first.substr(space + 1, first.find(' ', space + 1) - space - 1);
    request.path = NormalPath(request.target);
    for (size_t start = lineEnd + 2;
         (lineEnd = head.find("\r\n", start)) != std::string::npos && lineEnd > start;
         start = lineEnd + 2) {
        const std::string line = head.substr(start, lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const size_t value = line.find_first_not_of(' ', colon + 1);
        // Names are lower-cased and leading spaces dropped; a repeated header keeps its last
        // value.
        request.headers[name] = value == std::string::npos ? "" : line.substr(value);
    }
    // The request is recorded before any reply byte is sent, so WaitForRequest can return while a
    // stalled reply is pending.
    const HttpReply reply = ReplyFor(request.path);
    {
        const std::lock_guard lock(lock_);
        requests_.push_back(request);
    }
    requested_.notify_all();

    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                           "\r\nConnection: close\r\n";
    // announcedLength overrides the real size: a 20000-byte body announced as 40000 leaves the
    // client 20000 bytes short at close.
    if (reply.sendLength) {
        response +=
            "Content-Length: " + std::to_string(reply.announcedLength.value_or(reply.body.size())) +
            "\r\n";
    }
    for (const auto& [name, value] : reply.headers) {
        response += name + ": " + value + "\r\n";
    }
    response += "\r\n";
    if (!SendAll(connection, response)) {
        return;
    }
    if (reply.stallAfterHeaders) {
        // Until the client hangs up (or sends anything) or the server stops.
        WaitReadable(connection);
        return;
    }
    SendAll(connection, reply.body);
}
