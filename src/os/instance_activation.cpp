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
#include "os/single_instance.h"

namespace {

constexpr const char* kShowMethod = "Show";
constexpr const char* kShowRequest = "show\n";
// The first copy's answer once it has taken the request, as the bus call's reply is.
constexpr const char* kShowAnswer = "ok\n";
constexpr int kAnswerWaitMs = 2000;
constexpr int kCallTimeoutMs = 2000;
constexpr int kRetryMs = 100;

constexpr const char* kIntrospection = R"(<node>
  <interface name="org.brimlow.Instance">
    <method name="Show"/>
  </interface>
</node>)";

void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (std::string(method) == kShowMethod) {
        const auto& show = *static_cast<std::function<void()>*>(data);
        if (show) {
            show();
        }
    }
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool AskOnBus(const std::string& busAddress, const std::string& name) {
    BusConnection bus;
    if (!bus.Open(busAddress)) {
        return false;
    }
    const GVariantPtr reply(g_dbus_connection_call_sync(
        bus.Get(), name.c_str(), InstanceActivationServer::kObjectPath,
        InstanceActivationServer::kInterface, kShowMethod, nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr));
    return reply != nullptr;
}

bool AskOnSocket(const CString& programName) {
    sockaddr_un address{};
    if (!SocketAddress(WideToUtf8(InstanceSocketPath(programName)), address)) {
        return false;
    }
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.IsValid() ||
        connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return false;
    }
    if (!WriteAll(socket.Get(), kShowRequest)) {
        return false;
    }
    pollfd answer{socket.Get(), POLLIN, 0};
    char text[8] = {};
    return poll(&answer, 1, kAnswerWaitMs) == 1 && read(socket.Get(), text, sizeof text - 1) > 0 &&
           std::string(text) == kShowAnswer;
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

bool InstanceActivationServer::Start(const CString& programName, BusConnection& bus,
                                     std::function<void()> show) {
    Stop();
    show_ = std::move(show);
    if (bus.IsOpen()) {
        bus_ = &bus;
        const std::string name = InstanceBusName(programName);
        bool exported = false;
        bus.Run([&] {
            static GDBusNodeInfo* const node =
                g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
            static const GDBusInterfaceVTable table{OnCall, nullptr, nullptr, {}};
            object_ = g_dbus_connection_register_object(bus.Get(), kObjectPath, node->interfaces[0],
                                                        &table, &show_, nullptr, nullptr);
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
        if (!client.IsValid()) {
            continue;
        }
        // A short request from a local peer; one that does not say it within a second is
        // dropped, so a silent client cannot hold the listener.
        pollfd request{client.Get(), POLLIN, 0};
        char text[16] = {};
        if (poll(&request, 1, 1000) == 1 && read(client.Get(), text, sizeof text - 1) > 0 &&
            std::string(text) == kShowRequest) {
            if (show_) {
                show_();
            }
            static_cast<void>(WriteAll(client.Get(), kShowAnswer));
        }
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
}

bool RequestShowFirstInstance(const CString& programName, const std::string& busAddress,
                              int waitMs) {
    const std::string name = InstanceBusName(programName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (AskOnBus(busAddress, name) || AskOnSocket(programName)) {
            return true;
        }
        // The first copy may hold its lock but not yet serve: it is starting.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}
