#include "os/x11_active_window_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "os/window_identity.h"
#include "os/xcb_reply.h"

namespace {

std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
    const auto reply = OwnReply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply != nullptr ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
}

// A property's value, or none when the window or the property is missing (a window may go at
// any moment: its errors are consumed here).
XcbReply<xcb_get_property_reply_t> ReadProperty(xcb_connection_t* connection, std::uint32_t window,
                                                std::uint32_t property, std::uint32_t type,
                                                std::uint32_t longs) {
    xcb_generic_error_t* error = nullptr;
    auto reply = OwnReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, longs), &error));
    std::free(error);
    if (reply == nullptr || reply->type == XCB_ATOM_NONE) {
        return OwnReply<xcb_get_property_reply_t>(nullptr);
    }
    return reply;
}

// The first 32-bit value of a property of `type`, or 0.
std::uint32_t ReadCardinal(xcb_connection_t* connection, std::uint32_t window,
                           std::uint32_t property, std::uint32_t type) {
    const auto reply = ReadProperty(connection, window, property, type, 1);
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return 0;
    }
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value;
}

// A text property as its bytes (several strings stay separated by their NULs).
std::string ReadText(xcb_connection_t* connection, std::uint32_t window, std::uint32_t property) {
    // 256 longs: 1 KiB is more than any class or host name needs.
    const auto reply = ReadProperty(connection, window, property, XCB_GET_PROPERTY_TYPE_ANY, 256);
    if (reply == nullptr || reply->format != 8) {
        return {};
    }
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<size_t>(length > 0 ? length : 0));
}

// WM_CLASS holds the instance name and the class name, each ended by a NUL; the class names
// the program (the instance may be changed by the user per start).
std::string ClassName(const std::string& wmClass) {
    const size_t end = wmClass.find('\0');
    if (end == std::string::npos) {
        return wmClass;
    }
    std::string name = wmClass.substr(end + 1);
    if (const size_t last = name.find('\0'); last != std::string::npos) {
        name.resize(last);
    }
    return name.empty() ? wmClass.substr(0, end) : name;
}

std::string ThisHostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

}  // namespace

X11ActiveWindowSource::X11ActiveWindowSource(std::string display) : display_(std::move(display)) {}

X11ActiveWindowSource::~X11ActiveWindowSource() {
    Stop();
}

bool X11ActiveWindowSource::Start(Callback onActiveWindow) {
    if (thread_.joinable()) {
        return false;
    }
    int screenNumber = 0;
    connection_ = xcb_connect(display_.empty() ? nullptr : display_.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        Disconnect();
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; screens.rem > 0 && i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        Disconnect();
        return false;
    }
    root_ = screens.data->root;
    atoms_.activeWindow = InternAtom(connection_, "_NET_ACTIVE_WINDOW");
    atoms_.wmPid = InternAtom(connection_, "_NET_WM_PID");
    // Changes of the root's properties are announced from now on: the active window read at
    // the thread's start is not missed.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_generic_error_t* error = xcb_request_check(
        connection_,
        xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
    int pipeEnds[2] = {-1, -1};
    syncAsked_.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (error != nullptr || atoms_.activeWindow == XCB_ATOM_NONE || !syncAsked_.IsValid() ||
        pipe2(pipeEnds, O_CLOEXEC) != 0) {
        std::free(error);
        syncAsked_.Reset();
        Disconnect();
        return false;
    }
    stopRead_.Reset(pipeEnds[0]);
    stopWrite_.Reset(pipeEnds[1]);
    hostName_ = ThisHostName();
    thread_ = std::thread([this, onActiveWindow = std::move(onActiveWindow)]() mutable {
        Run(std::move(onActiveWindow));
    });
    return true;
}

void X11ActiveWindowSource::Stop() {
    if (thread_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = write(stopWrite_.Get(), &stop, 1);
        thread_.join();
    }
    stopRead_.Reset();
    stopWrite_.Reset();
    syncAsked_.Reset();
    Disconnect();
}

void X11ActiveWindowSource::Sync(std::uint64_t round) {
    syncRound_ = round;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(syncAsked_.Get(), &one, sizeof one);
}

void X11ActiveWindowSource::Disconnect() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
}

void X11ActiveWindowSource::Run(Callback onActiveWindow) {
    std::uint32_t active = ReadActiveWindow();
    onActiveWindow(IdentityOf(active));
    pollfd waits[3] = {{xcb_get_file_descriptor(connection_), POLLIN, 0},
                       {stopRead_.Get(), POLLIN, 0},
                       {syncAsked_.Get(), POLLIN, 0}};
    for (;;) {
        // Every event already read (also those that came in with a reply) first, then wait.
        bool changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                changed =
                    changed || (notify->window == root_ && notify->atom == atoms_.activeWindow);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        // A burst of changes read at once is told as where it ended.
        if (changed) {
            const std::uint32_t now = ReadActiveWindow();
            if (now != active) {
                active = now;
                onActiveWindow(IdentityOf(active));
            }
            continue;
        }
        if (poll(waits, 3, -1) < 0) {
            continue;
        }
        ++wakeups_;
        if ((waits[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            return;
        }
        if ((waits[2].revents & POLLIN) != 0) {
            // The property as the server holds it now: a reply comes after every request the
            // server had taken before ours.
            std::uint64_t asked = 0;
            [[maybe_unused]] const ssize_t got = read(syncAsked_.Get(), &asked, sizeof asked);
            const std::uint64_t round = syncRound_.load();
            const std::uint32_t now = ReadActiveWindow();
            if (now != active) {
                active = now;
                onActiveWindow(IdentityOf(active));
            }
            if (onSynced_) {
                onSynced_(round);
            }
        }
    }
}

std::uint32_t X11ActiveWindowSource::ReadActiveWindow() const {
    return ReadCardinal(connection_, root_, atoms_.activeWindow, XCB_ATOM_WINDOW);
}

WindowIdentity X11ActiveWindowSource::IdentityOf(std::uint32_t window) const {
    if (window == 0) {
        return {};
    }
    pid_t pid = 0;
    if (atoms_.wmPid != XCB_ATOM_NONE) {
        pid =
            static_cast<pid_t>(ReadCardinal(connection_, window, atoms_.wmPid, XCB_ATOM_CARDINAL));
    }
    // A process number of another machine (a remote client) says nothing here.
    const std::string machine = ReadText(connection_, window, XCB_ATOM_WM_CLIENT_MACHINE);
    if (!machine.empty() && machine.c_str() != hostName_) {
        pid = 0;
    }
    return IdentifyWindow(pid, ClassName(ReadText(connection_, window, XCB_ATOM_WM_CLASS)));
}
