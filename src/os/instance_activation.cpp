#include "os/instance_activation.h"

#include <pthread.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>

#include "os/fd_io.h"
#include "os/net_strings.h"
#include "os/single_instance.h"

namespace {

constexpr const char* kShowMethod = "Show";
constexpr const char* kRunMethod = "Run";
// On the socket a request is its first line, then for a run the strings as netstrings
// ("<length>:<bytes>,"); the peer ends its side after the request.
constexpr std::string_view kShowRequest = "show\n";
constexpr std::string_view kRunRequest = "run\n";
// The first copy's answer to a show once it has taken the request, as the bus call's reply is.
constexpr std::string_view kShowAnswer = "ok\n";
constexpr int kAnswerWaitMs = 2000;
constexpr int kCallTimeoutMs = 2000;
constexpr int kRetryMs = 100;
// A request is short and comes at once; a peer that does not send it within a second is
// dropped, so that a silent client cannot hold the listener.
constexpr int kRequestWaitMs = 1000;
constexpr size_t kMaxMessage = 1u << 20;

constexpr const char* kIntrospection = R"(<node>
  <interface name="org.brimlow.Instance">
    <method name="Show"/>
    <method name="Run">
      <arg name="request" type="aay" direction="in"/>
      <arg name="reply" type="aay" direction="out"/>
    </method>
  </interface>
</node>)";

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads what the peer sends until it ends its side, `limitMs` at most in all.
bool ReadMessage(int fd, int limitMs, std::string& bytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&entry, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(chunk, static_cast<size_t>(got));
        if (bytes.size() > kMaxMessage) {
            return false;
        }
    }
}

GVariant* ByteStrings(const std::vector<std::string>& strings) {
    std::vector<const gchar*> pointers;
    for (const std::string& text : strings) {
        pointers.push_back(text.c_str());
    }
    return g_variant_new_bytestring_array(pointers.data(), static_cast<gssize>(pointers.size()));
}

std::vector<std::string> FromByteStrings(GVariant* array) {
    std::vector<std::string> strings;
    gsize count = 0;
    const gchar** items = g_variant_get_bytestring_array(array, &count);
    for (gsize i = 0; i < count; ++i) {
        strings.emplace_back(items[i]);
    }
    g_free(static_cast<gpointer>(items));
    return strings;
}

bool AskOnBus(const std::string& busAddress, const std::string& name, const char* method,
              GVariant* parameters, int timeoutMs, GVariantPtr* reply = nullptr) {
    BusConnection bus;
    if (!bus.Open(busAddress)) {
        if (parameters != nullptr) {
            g_variant_unref(g_variant_ref_sink(parameters));
        }
        return false;
    }
    GVariantPtr answer(g_dbus_connection_call_sync(
        bus.Get(), name.c_str(), InstanceActivationServer::kObjectPath,
        InstanceActivationServer::kInterface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, nullptr));
    const bool answered = answer != nullptr;
    if (reply != nullptr) {
        *reply = std::move(answer);
    }
    return answered;
}

// Sends `request` on the socket and reads the whole answer, `limitMs` at most.
bool AskOnSocket(const CString& programName, std::string_view request, int limitMs,
                 std::string& answer) {
    sockaddr_un address{};
    if (!SocketAddress(WideToUtf8(InstanceSocketPath(programName)), address)) {
        return false;
    }
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.IsValid() ||
        connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return false;
    }
    if (!WriteAll(socket.Get(), request) || shutdown(socket.Get(), SHUT_WR) != 0) {
        return false;
    }
    answer.clear();
    return ReadMessage(socket.Get(), limitMs, answer);
}

// Asks until the first copy answers or `waitMs` passed: it may hold its lock but not yet serve.
bool UntilAnswered(int waitMs, const std::function<bool()>& ask) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (ask()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

}  // namespace

std::string InstanceBusName(const CString& programName) {
    std::string element;
    for (const wchar_t c : programName) {
        const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                           (c >= L'0' && c <= L'9') || c == L'_';
        element += plain ? static_cast<char>(c) : '_';
    }
    // An element may neither be empty nor begin with a digit.
    if (element.empty() || (element[0] >= '0' && element[0] <= '9')) {
        element = "_" + element;
    }
    return "org.brimlow." + element;
}

CString InstanceSocketPath(const CString& programName) {
    CString path = SingleInstanceLock::PathOf(programName);
    const size_t dot = path.rfind(L".lock");
    if (dot != CString::npos) {
        path.erase(dot);
    }
    return path + L".sock";
}

void InstanceActivationServer::OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer data) {
    auto& server = *static_cast<InstanceActivationServer*>(data);
    if (std::string(method) == kRunMethod) {
        if (!server.run_) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.NotSupported", "nothing runs here");
            return;
        }
        GVariantPtr array(g_variant_get_child_value(parameters, 0));
        std::vector<std::string> request = FromByteStrings(array.get());
        // The run may take a while; the bus thread goes on serving meanwhile.
        server.RunAside([&server, invocation, request = std::move(request)] {
            const std::vector<std::string> reply = server.run_(request);
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(@aay)", ByteStrings(reply)));
        });
        return;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (std::string(method) == kShowMethod && server.show_) {
        server.show_();
    }
}

void InstanceActivationServer::RunAside(std::function<void()> run) {
    const std::lock_guard guard(runsLock_);
    runs_.emplace_back(std::move(run));
}

bool InstanceActivationServer::Start(const CString& programName, BusConnection& bus,
                                     std::function<void()> show, InstanceRequestHandler run) {
    Stop();
    show_ = std::move(show);
    run_ = std::move(run);
    if (bus.IsOpen()) {
        bus_ = &bus;
        const std::string name = InstanceBusName(programName);
        bool exported = false;
        bus.Run([&] {
            static GDBusNodeInfo* const node =
                g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
            static const GDBusInterfaceVTable table{OnCall, nullptr, nullptr, {}};
            object_ = g_dbus_connection_register_object(bus.Get(), kObjectPath, node->interfaces[0],
                                                        &table, this, nullptr, nullptr);
            exported = object_ != 0;
            if (exported) {
                owner_ = g_bus_own_name_on_connection(bus.Get(), name.c_str(),
                                                      G_BUS_NAME_OWNER_FLAGS_REPLACE, nullptr,
                                                      nullptr, nullptr, nullptr);
            }
        });
        busServing_ = exported;
        if (busServing_) {
            return true;
        }
    }

    sockaddr_un address{};
    socketPath_ = WideToUtf8(InstanceSocketPath(programName));
    if (!SocketAddress(socketPath_, address)) {
        return false;
    }
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // The lock is ours, so a socket left by a copy that crashed can go.
    ::unlink(socketPath_.c_str());
    if (!listener.IsValid() ||
        bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener.Get(), 4) != 0) {
        return false;
    }
    wake_.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake_.IsValid()) {
        ::unlink(socketPath_.c_str());
        return false;
    }
    listener_ = std::move(listener);
    thread_ = std::thread([this] { Listen(); });
    return true;
}

void InstanceActivationServer::Listen() {
    pthread_setname_np(pthread_self(), "second start");
    for (;;) {
        pollfd fds[2] = {{wake_.Get(), POLLIN, 0}, {listener_.Get(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            return;
        }
        const UniqueFd client(accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (client.IsValid()) {
            Serve(client.Get());
        }
    }
}

void InstanceActivationServer::Serve(int client) {
    std::string message;
    if (!ReadMessage(client, kRequestWaitMs, message)) {
        return;
    }
    if (message == kShowRequest) {
        if (show_) {
            show_();
        }
        static_cast<void>(WriteAll(client, kShowAnswer));
        return;
    }
    std::vector<std::string> request;
    if (run_ && message.starts_with(kRunRequest) &&
        ReadNetStrings(std::string_view(message).substr(kRunRequest.size()), request)) {
        // One request at a time: the next waits in the listen queue.
        static_cast<void>(WriteAll(client, NetStrings(run_(request))));
    }
}

void InstanceActivationServer::Stop() {
    if (bus_ != nullptr) {
        if (bus_->IsOpen()) {
            bus_->Run([this] {
                if (object_ != 0) {
                    g_dbus_connection_unregister_object(bus_->Get(), std::exchange(object_, 0));
                }
                if (owner_ != 0) {
                    g_bus_unown_name(std::exchange(owner_, 0));
                }
            });
        }
        bus_ = nullptr;
        busServing_ = false;
    }
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        static_cast<void>(write(wake_.Get(), &one, sizeof one));
        thread_.join();
    }
    if (listener_.IsValid()) {
        listener_.Reset();
        ::unlink(socketPath_.c_str());
    }
    wake_.Reset();
    std::vector<std::thread> runs;
    {
        const std::lock_guard guard(runsLock_);
        runs.swap(runs_);
    }
    for (std::thread& run : runs) {
        run.join();
    }
}

bool RequestShowFirstInstance(const CString& programName, const std::string& busAddress,
                              int waitMs) {
    const std::string name = InstanceBusName(programName);
    return UntilAnswered(waitMs, [&] {
        std::string answer;
        return AskOnBus(busAddress, name, kShowMethod, nullptr, kCallTimeoutMs) ||
               (AskOnSocket(programName, kShowRequest, kAnswerWaitMs, answer) &&
                answer == kShowAnswer);
    });
}

bool RequestRunInFirstInstance(const CString& programName, const std::vector<std::string>& request,
                               std::vector<std::string>& reply, const std::string& busAddress,
                               int waitMs, int runLimitMs) {
    const std::string name = InstanceBusName(programName);
    return UntilAnswered(waitMs, [&] {
        GVariantPtr answer;
        if (AskOnBus(busAddress, name, kRunMethod, g_variant_new("(@aay)", ByteStrings(request)),
                     runLimitMs, &answer)) {
            const GVariantPtr array(g_variant_get_child_value(answer.get(), 0));
            reply = FromByteStrings(array.get());
            return true;
        }
        std::string bytes;
        return AskOnSocket(programName, std::string(kRunRequest) + NetStrings(request), runLimitMs,
                           bytes) &&
               !bytes.empty() && ReadNetStrings(bytes, reply);
    });
}
