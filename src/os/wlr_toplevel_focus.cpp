/*
 * Follows the focused window through the compositor's foreign-toplevel manager. Start connects,
 * binds the manager during a first round trip and collects the windows that exist during a second,
 * then hands the connection to a thread running Run. The static callbacks in Listeners get this
 * object as their data and update toplevels_, keeping app id and state pending until the handle's
 * done event commits them. After each batch of events Run calls Report, which calls the callback
 * only when the focused app id differs from the last one told. Sync wakes the thread through an
 * eventfd; the thread then sends a wl_display_sync whose answer reports the focus and passes the
 * round to onSynced_.
 */
#include "os/wlr_toplevel_focus.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace {

// The newest version whose events are handled here.
constexpr std::uint32_t kManagerVersion = 3;

}  // namespace

// Static functions placed in the Wayland listener tables; each gets the WlrToplevelFocus as its
// data pointer and runs inside whichever dispatch or round trip delivers the event.
struct WlrToplevelFocus::Listeners {
    static WlrToplevelFocus& Self(void* data) { return *static_cast<WlrToplevelFocus*>(data); }

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        WlrToplevelFocus& self = Self(data);
        // Only the first manager announced is bound. Its version is capped at kManagerVersion so
        // the compositor sends no events beyond the listener table; for example, a compositor
        // offering 5 is bound at 3.
        if (self.manager_ == nullptr &&
            std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
            self.manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                                 std::min(version, kManagerVersion)));
            zwlr_foreign_toplevel_manager_v1_add_listener(self.manager_, &kManager, data);
        }
    }
    // A removed global is ignored; the end of the list is learnt from the manager's finished event
    // instead.
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

    static void NewToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                            zwlr_foreign_toplevel_handle_v1* handle) {
        // A new window starts with an empty app id and not activated, and its values count only
        // after its first done.
        Self(data).toplevels_[handle] = Toplevel{};
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandle, data);
    }
    static void Finished(void* data, zwlr_foreign_toplevel_manager_v1*) {
        WlrToplevelFocus& self = Self(data);
        // Nulling manager_ makes Run return after the current batch, since no more windows will be
        // announced.
        zwlr_foreign_toplevel_manager_v1_destroy(std::exchange(self.manager_, nullptr));
    }

    static void Title(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
    static void AppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId) {
        // A null app id is kept as empty text, the same as no focus.
        Self(data).toplevels_[handle].pendingAppId = appId != nullptr ? appId : "";
    }
    static void OutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void OutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    // The array holds 32-bit state values. The window counts as activated when any entry is the
    // activated state, so {maximized, activated} gives true.
    static void State(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states) {
        bool activated = false;
        const auto* entries = static_cast<const std::uint32_t*>(states->data);
        for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
            activated = activated || entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
        }
        Self(data).toplevels_[handle].pendingActivated = activated;
    }
    static void Done(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
        // Committing both values only on done keeps Report from pairing an app id from one update
        // with the state of another.
        Toplevel& toplevel = Self(data).toplevels_[handle];
        toplevel.appId = toplevel.pendingAppId;
        toplevel.activated = toplevel.pendingActivated;
    }
    // The window is forgotten and its handle destroyed at once; if it held the focus, the next
    // Report tells an empty or other app id.
    static void Closed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
        Self(data).toplevels_.erase(handle);
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    }
    static void Parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

    // Every event sent before the round trip has been handled: the focus it left is told
    // before the round trip's end.
    static void Synced(void* data, wl_callback* callback, std::uint32_t) {
        WlrToplevelFocus& self = Self(data);
        const auto found = self.syncs_.find(callback);
        // A callback missing from syncs_ is answered with round 0.
        const std::uint64_t round = found != self.syncs_.end() ? found->second : 0;
        if (found != self.syncs_.end()) {
            self.syncs_.erase(found);
        }
        // The sync callback fires once, so it is destroyed here. Report runs before onSynced_ so
        // that whoever waits for the round sees the focus the earlier events left.
        wl_callback_destroy(callback);
        self.Report();
        if (self.onSynced_) {
            self.onSynced_(round);
        }
    }

    static constexpr wl_registry_listener kRegistry = {Global, GlobalRemove};
    static constexpr zwlr_foreign_toplevel_manager_v1_listener kManager = {NewToplevel, Finished};
    static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandle = {
        Title, AppId, OutputEnter, OutputLeave, State, Done, Closed, Parent};
    static constexpr wl_callback_listener kSync = {Synced};
};

// Refuses while running. Every failure path disconnects, so a false return leaves no connection
// open.
bool WlrToplevelFocus::Start(Callback onFocus, const std::string& display) {
    if (IsRunning()) {
        return false;
    }
    display_ = wl_display_connect(display.empty() ? nullptr : display.c_str());
    if (display_ == nullptr) {
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &Listeners::kRegistry, this);
    // The globals, then the windows the list starts with, with their states.
    if (wl_display_roundtrip(display_) < 0 || manager_ == nullptr ||
        wl_display_roundtrip(display_) < 0) {
        Disconnect();
        return false;
    }
    // syncAsked_ is non-blocking, so the read in Run cannot stall if the counter was already
    // drained.
    stop_.Reset(eventfd(0, EFD_CLOEXEC));
    syncAsked_.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!stop_.IsValid() || !syncAsked_.IsValid()) {
        Disconnect();
        return false;
    }
    onFocus_ = std::move(onFocus);
    // A false reported_ makes this first Report call onFocus even with an empty app id. This call
    // runs on Start's thread, before the watcher thread exists.
    reported_ = false;
    Report();
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Writing to stop_ wakes the poll in Run so it returns. The connection is torn down only after
// join, because the thread uses it until then.
void WlrToplevelFocus::Stop() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop_.Get(), &one, sizeof one);
        thread_.join();
    }
    Disconnect();
    stop_.Reset();
    syncAsked_.Reset();
    onFocus_ = nullptr;
}

// The round is stored before the eventfd is written, so the thread, which loads syncRound_ after
// draining the eventfd, answers this round or a later one. Several writes add up in the counter
// and one read drains them, giving one round trip.
void WlrToplevelFocus::Sync(std::uint64_t round) {
    syncRound_ = round;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(syncAsked_.Get(), &one, sizeof one);
}

// Proxies are destroyed before the display they belong to: sync callbacks, window handles,
// manager, registry, then the connection.
void WlrToplevelFocus::Disconnect() {
    for (const auto& [callback, round] : syncs_) {
        wl_callback_destroy(callback);
    }
    syncs_.clear();
    for (auto& [handle, toplevel] : toplevels_) {
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    }
    toplevels_.clear();
    if (manager_ != nullptr) {
        zwlr_foreign_toplevel_manager_v1_destroy(std::exchange(manager_, nullptr));
    }
    if (registry_ != nullptr) {
        wl_registry_destroy(std::exchange(registry_, nullptr));
    }
    if (display_ != nullptr) {
        wl_display_disconnect(std::exchange(display_, nullptr));
    }
}

void WlrToplevelFocus::Run() {
    for (;;) {
        // Events already read are handled before sleeping; then the thread sleeps until the
        // compositor writes or Stop asks it to end.
        while (wl_display_prepare_read(display_) != 0) {
            wl_display_dispatch_pending(display_);
        }
        wl_display_flush(display_);
        pollfd waits[] = {{wl_display_get_fd(display_), POLLIN, 0},
                          {stop_.Get(), POLLIN, 0},
                          {syncAsked_.Get(), POLLIN, 0}};
        // No timeout: the thread sleeps until one of the three descriptors is readable.
        const int ready = poll(waits, 3, -1);
        ++wakeUps_;
        // Each prepared read ends in exactly one cancel or read_events; an interrupted poll just
        // starts the loop again.
        if (ready < 0 && errno == EINTR) {
            wl_display_cancel_read(display_);
            continue;
        }
        // A stop request, a failed poll or an error or hang-up on the compositor's socket ends the
        // thread.
        if (ready < 0 || (waits[1].revents & POLLIN) != 0 ||
            (waits[0].revents & (POLLERR | POLLHUP)) != 0) {
            wl_display_cancel_read(display_);
            return;
        }
        // Without socket input the prepared read is cancelled. Otherwise the compositor's data is
        // read into the queue, and a failure ends the thread.
        if ((waits[0].revents & POLLIN) == 0) {
            wl_display_cancel_read(display_);
        } else if (wl_display_read_events(display_) < 0) {
            return;
        }
        // The sync is sent after everything so far was read, so its answer comes after every event
        // the compositor sent before it.
        if ((waits[2].revents & POLLIN) != 0) {
            std::uint64_t asked = 0;
            [[maybe_unused]] const ssize_t read = ::read(syncAsked_.Get(), &asked, sizeof asked);
            wl_callback* callback = wl_display_sync(display_);
            syncs_[callback] = syncRound_.load();
            wl_callback_add_listener(callback, &Listeners::kSync, this);
        }
        // Dispatching runs the listeners, so toplevels_ is current when Report runs.
        if (wl_display_dispatch_pending(display_) < 0) {
            return;
        }
        Report();
        if (manager_ == nullptr) {
            return;  // the compositor ended the list
        }
    }
}

// Takes the first activated window in map order, which is by handle address; with none activated
// the focus is empty.
void WlrToplevelFocus::Report() {
    std::string focused;
    for (const auto& [handle, toplevel] : toplevels_) {
        if (toplevel.activated) {
            focused = toplevel.appId;
            break;
        }
    }
    if (reported_ && focused == focused_) {
        return;
    }
    reported_ = true;
    focused_ = focused;
    if (onFocus_) {
        onFocus_(focused_);
    }
}
