// A small HTTP/1.1 server on the loopback address for tests. It answers GET requests from a
// table of replies by path (repeated slashes count as one, as web servers read them), and a
// reply can stall after its headers, announce more bytes than it sends, or redirect. Every
// request is recorded. Each connection gets one reply and is closed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct HttpReply {
    int status = 200;
    std::string body{};
    // Further header lines, such as Location.
    std::vector<std::pair<std::string, std::string>> headers{};
    // Without it the body simply ends with the connection.
    bool sendLength = true;
    // A Content-Length other than the body's size.
    std::optional<size_t> announcedLength{};
    // Sends the headers, then nothing until the client gives up or the server stops.
    bool stallAfterHeaders = false;
};

struct HttpRequest {
    std::string method;
    // As sent: a path, or a whole address when the request came through as a proxy request.
    std::string target;
    // The path with repeated slashes made one and no query.
    std::string path;
    // Header names in lower case.
    std::map<std::string, std::string> headers;
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsRunning() const { return listener_ >= 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const;

    // Paths without a reply get 404 with the body "Not Found".
    void Serve(const std::string& path, HttpReply reply);

    std::vector<HttpRequest> Requests() const;
    // The paths asked for, in order.
    std::vector<std::string> Paths() const;
    // Waits until a request for `path` came in; false when the time limit passed first.
    bool WaitForRequest(const std::string& path, std::chrono::milliseconds limit) const;

private:
    void AcceptLoop();
    void Handle(int connection);
    HttpReply ReplyFor(const std::string& path) const;
    // Waits until `fd` can be read or the server stops; false when it stops.
    bool WaitReadable(int fd) const;

    int listener_ = -1;
    int port_ = 0;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    mutable std::mutex lock_;
    mutable std::condition_variable requested_;
    std::map<std::string, HttpReply> replies_;
    std::vector<HttpRequest> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};
