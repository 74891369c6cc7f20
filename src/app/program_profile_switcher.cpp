/*
 * Keeps the latest active window reported on a source's thread and decides, on the window thread,
 * which profile it calls for. OnActiveWindow overwrites one pending slot under the lock and wakes
 * the worker. TakePending empties that slot and remembers the window as the last one, which
 * DatabaseChanged can queue again. Decide then carries out a waiting link, drops links of vanished
 * programs and picks the linked profile, or the stored active one after a linked program is left.
 */
#include "app/program_profile_switcher.h"

#include <unistd.h>

#include <cstring>
#include <utility>

#include "lumoui/win/window_backend.h"
#include "os/session_type.h"
#include "os/wayland_active_window_source.h"
#include "os/x11_active_window_source.h"

ProgramProfileSwitcher::ProgramProfileSwitcher(std::function<void()> wake, pid_t ownPid)
    : wake_(std::move(wake)), ownPid_(ownPid != 0 ? ownPid : getpid()) {}

ProgramProfileSwitcher::~ProgramProfileSwitcher() {
    Stop();
}

bool ProgramProfileSwitcher::Start(std::unique_ptr<ActiveWindowSource> source) {
    Stop();
    if (source == nullptr ||
        !source->Start([this](const WindowIdentity& window) { OnActiveWindow(window); })) {
        return false;
    }
    source_ = std::move(source);
    return true;
}

void ProgramProfileSwitcher::Stop() {
    if (source_ != nullptr) {
        source_->Stop();
        source_.reset();
    }
    const std::lock_guard guard(lock_);
    pending_.reset();
}

void ProgramProfileSwitcher::OnActiveWindow(const WindowIdentity& window) {
    {
        const std::lock_guard guard(lock_);
        pending_ = window;
    }
    // The worker is woken only after the lock is released, so a worker that takes at once does not
    // wait on it.
    if (wake_) {
        wake_();
    }
}

bool ProgramProfileSwitcher::TakePending(WindowIdentity& window) {
    const std::lock_guard guard(lock_);
    if (!pending_) {
        return false;
    }
    window = std::move(*pending_);
    pending_.reset();
    last_ = window;
    return true;
}

void ProgramProfileSwitcher::DatabaseChanged() {
    programProfile_ = 0;
    const std::lock_guard guard(lock_);
    // A window told meanwhile is newer and wins; otherwise the last taken one is decided again
    // against the new database.
    if (!pending_ && last_) {
        pending_ = last_;
    }
}

bool ProgramProfileSwitcher::HasPending() const {
    const std::lock_guard guard(lock_);
    return pending_.has_value();
}

int ProgramProfileSwitcher::Decide(DeviceDatabase& database, const WindowIdentity& window,
                                   int current) {
    if (window.pid == ownPid_) {
        return 0;
    }
    if (linkNext_ != 0 && !window.IsEmpty()) {
        LinkProfile(database, linkNext_, LinkOfWindow(window));
        linkNext_ = 0;
    }
    // This runs before the lookup, so a program that is gone no longer finds its link.
    UnlinkVanishedPrograms(database, exists_);
    int target = FindLinkedProfile(database, window);
    if (target != 0) {
        programProfile_ = target;
    } else if (programProfile_ != 0) {
        // Back from a linked program: the default returns.
        programProfile_ = 0;
        target = database.GetActiveProfile();
    }
    // Coming back from a program linked to profile 3 while 3 is in force, target becomes the
    // stored active profile, say 1, and 1 is returned. A window with no link while the default is
    // in force leaves target at 0, so nothing switches.
    if (target <= 0 || target == current) {
        return 0;
    }
    ++switches_;
    return target;
}

std::unique_ptr<ActiveWindowSource> MakeDesktopActiveWindowSource() {
    if (std::strcmp(LumoUI::GetWindowBackend().Name(), "x11") != 0) {
        return nullptr;
    }
    // On a Wayland desktop the X server sees only XWayland programs; the compositor tells of
    // the native ones where it can.
    if (IsWaylandSession()) {
        return std::make_unique<WaylandActiveWindowSource>();
    }
    return std::make_unique<X11ActiveWindowSource>();
}

bool DesktopFollowsEveryProgram() {
    return !IsWaylandSession() || WaylandActiveWindowSource::CompositorTellsFocus();
}
