// Per-program profiles at run time: follows the active window through an ActiveWindowSource
// and decides which profile the keyboard should hold for it. The source tells of changes on its
// own thread; only the latest waits, and the worker takes it once per step (TakePending), so a
// storm of changes (quick alt-tabbing) makes at most one switch per step. The decision runs on
// the window thread, which then switches as for a hand selection without making the profile
// the stored active one: that one stays the default, the profile in force for every program
// without a link of its own.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "os/active_window_source.h"
#include "profiles/program_links.h"
#include "storage/device_database.h"

class ProgramProfileSwitcher {
public:
    // `wake` asks the worker for a step (any thread). `ownPid` is this program's process, whose
    // windows change nothing: opening the program to edit a profile keeps the profile in force.
    explicit ProgramProfileSwitcher(std::function<void()> wake, pid_t ownPid = 0);
    ~ProgramProfileSwitcher();
    ProgramProfileSwitcher(const ProgramProfileSwitcher&) = delete;
    ProgramProfileSwitcher& operator=(const ProgramProfileSwitcher&) = delete;

    // Follows `source` until Stop; false (and nothing followed) when it cannot start.
    bool Start(std::unique_ptr<ActiveWindowSource> source);
    void Stop();
    bool IsFollowing() const { return source_ != nullptr; }

    // The active window is now `window` (the source's callback; any thread).
    void OnActiveWindow(const WindowIdentity& window);
    // The worker: the latest window told since the last take.
    bool TakePending(WindowIdentity& window);
    bool HasPending() const;

    // The keyboard's database changed (another keyboard type): its profiles are other ones, so
    // the last window told is decided again on the next take. Worker thread.
    void DatabaseChanged();

    // Window thread: the profile to switch to for `window` while `current` is in force; 0 to
    // leave it. Links of programs that are gone are dropped first, and a pending "link the next
    // program" is carried out on the first window of another program.
    int Decide(DeviceDatabase& database, const WindowIdentity& window, int current);
    // The next window of another program that becomes active is linked to `profile` (0:
    // nothing waits any more).
    void LinkNextProgram(int profile) { linkNext_ = profile; }
    int WaitingLink() const { return linkNext_; }
    // The linked profile put in force for the active program; 0 while the default is. Any
    // thread: a full rewrite of the keyboard keeps it.
    int ProgramProfile() const { return programProfile_.load(); }
    // How many switches Decide asked for.
    std::uint64_t Switches() const { return switches_.load(); }
    // The file check for the programs' executables; tests replace it.
    void SetFileExists(FileExists exists) { exists_ = std::move(exists); }

private:
    const std::function<void()> wake_;
    const pid_t ownPid_;
    std::unique_ptr<ActiveWindowSource> source_;
    mutable std::mutex lock_;
    std::optional<WindowIdentity> pending_;
    std::optional<WindowIdentity> last_;
    // Window thread.
    int linkNext_ = 0;
    std::atomic<int> programProfile_{0};
    FileExists exists_ = ExecutableExists;
    std::atomic<std::uint64_t> switches_{0};
};

// The source of this desktop: X11 where the window system runs on X11 (also XWayland);
// none otherwise (headless runs).
std::unique_ptr<ActiveWindowSource> MakeDesktopActiveWindowSource();

// False on a Wayland desktop whose compositor does not tell which native program has the focus
// (no foreign-toplevel list): only X11 programs are followed there. Asks the compositor.
bool DesktopFollowsEveryProgram();
