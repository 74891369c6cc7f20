// The clipboard on X11: the CLIPBOARD selection, owned through a hidden window of our own.
// Owning it, we answer TARGETS, TIMESTAMP, UTF8_STRING, TEXT and STRING; reading another
// program's, we ask for UTF8_STRING (then STRING), take incremental (INCR) transfers, and give
// up after a time limit. Text from another program is decoded with invalid UTF-8 replaced.
#pragma once

#include <X11/Xlib.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "lumoui/base/cstring.h"
#include "lumoui/win/window_backend.h"
#include "lumoui/win/x11/x11_connection.h"

namespace LumoUI {

class X11Clipboard {
public:
    // The most another program may hand us.
    static constexpr size_t kMaxForeignBytes = 16 * 1024 * 1024;

    explicit X11Clipboard(const X11Connection& connection);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // --- the event reader thread ---
    // True when the event was the clipboard's.
    bool HandleEvent(const XEvent& event);

    // --- any thread ---
    void Offer(const CString& text, Time time);
    WindowBackend::ClipboardSource Holder() const;
    bool Read(CString* text, unsigned timeoutMs);

private:
    struct Transfer {
        bool active = false;
        bool done = false;
        bool ok = false;
        bool incremental = false;
        Atom target = 0;
        Atom type = 0;
        std::string bytes;
    };

    void Answer(const XSelectionRequestEvent& request);
    // Reads (and deletes) our property into the transfer; under lock_.
    void TakePropertyLocked(bool first);
    void FinishLocked(bool ok);

    const X11Connection& connection_;
    Display* display_;
    Window window_ = 0;
    Atom clipboard_ = 0;
    Atom targets_ = 0;
    Atom timestamp_ = 0;
    Atom text_ = 0;
    Atom incr_ = 0;
    Atom property_ = 0;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::string offered_;  // UTF-8
    Time ownedSince_ = CurrentTime;
    Transfer transfer_;
    std::mutex readLock_;  // one read at a time
};

}  // namespace LumoUI
