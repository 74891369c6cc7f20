// Which program the user works in: the desktop tells of every change of the active window, and
// the per-program profiles follow it. One implementation per kind of desktop (X11 here; others
// sit beside it), each following the desktop's own notifications rather than asking over and
// over.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// The program behind a window, as far as the desktop tells. Any part may be unknown (0, empty).
struct WindowIdentity {
    // The process that owns the window, on this machine.
    pid_t pid = 0;
    // Its executable's full path (/proc/<pid>/exe), UTF-8.
    std::string exePath;
    // The window's class name: the class part of X11's WM_CLASS, or the Wayland app id.
    std::string wmClass;

    // Nothing known: no window is active, or the desktop says nothing of it.
    bool IsEmpty() const { return pid == 0 && exePath.empty() && wmClass.empty(); }
    bool operator==(const WindowIdentity&) const = default;
};

class ActiveWindowSource {
public:
    // Called on the source's own thread: once at the start with the window active then, and
    // after that whenever another window becomes active (an empty identity: none is). Must not
    // call Stop.
    using Callback = std::function<void(const WindowIdentity&)>;

    virtual ~ActiveWindowSource() = default;
    // Starts following the active window. False when the desktop cannot be reached (no display,
    // no compositor offering it); nothing is called then. False also while it runs already.
    virtual bool Start(Callback onActiveWindow) = 0;
    // Stops following; when it returns the callback is not running and will not be called
    // again. Safe to call twice, and without a Start.
    virtual void Stop() = 0;
};
