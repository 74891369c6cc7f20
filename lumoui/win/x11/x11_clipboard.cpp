/*
 * Serves and reads the X11 CLIPBOARD selection through a hidden input-only window. Offer stores
 * UTF-8 text under lock_ and claims ownership; the event reader thread routes SelectionRequest
 * events to Answer, which writes the text or target list into the requestor's property and
 * replies. Read runs on a caller's thread: it arms transfer_, asks the owner to convert into
 * property_, and sleeps on changed_ until HandleEvent and TakePropertyLocked, on the reader
 * thread, fill transfer_ and call FinishLocked. lock_ guards offered_, ownedSince_ and transfer_
 * between those threads.
 */
#include "lumoui/win/x11/x11_clipboard.h"

#include <X11/Xatom.h>

#include <chrono>
#include <climits>
#include <vector>

#include "lumoui/win/clipboard.h"

namespace LumoUI {

namespace {

// The bytes one request may carry, less room for the request itself.
size_t MaxPropertyBytes(Display* display) {
    // XExtendedMaxRequestSize gives 0 without the BIG-REQUESTS extension, so the classic limit is
    // used; both count 4-byte units, e.g. 65535 units give 65535*4-256 = 261884 bytes.
    long units = XExtendedMaxRequestSize(display);
    if (units == 0) {
        units = XMaxRequestSize(display);
    }
    return static_cast<size_t>(units) * 4 - 256;
}

std::string Latin1(const CString& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // Code points above 0xFF have no Latin-1 byte and become '?'.
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return out;
}

CString FromLatin1(const std::string& bytes) {
    CString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Going through unsigned char keeps high bytes positive: byte 0xE9 becomes U+00E9 rather
        // than a negative wchar_t.
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return out;
}

}  // namespace

X11Clipboard::X11Clipboard(const X11Connection& connection)
    : connection_(connection), display_(connection.display()) {
    // The order of the names must match the indices read from atoms below; one call interns all
    // six, and only_if_exists False makes the server create any that are missing.
    const char* names[] = {"CLIPBOARD", "TARGETS", "TIMESTAMP", "TEXT", "INCR", "LUMOUI_CLIPBOARD"};
    Atom atoms[6] = {};
    XInternAtoms(display_, const_cast<char**>(names), 6, False, atoms);
    clipboard_ = atoms[0];
    targets_ = atoms[1];
    timestamp_ = atoms[2];
    text_ = atoms[3];
    incr_ = atoms[4];
    property_ = atoms[5];
    XSetWindowAttributes attributes{};
    // PropertyChangeMask delivers the PropertyNotify events that drive incremental (INCR) reads
    // into property_.
    attributes.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(display_, connection.root(), -10, -10, 1, 1, 0, CopyFromParent,
                            InputOnly, CopyFromParent, CWEventMask, &attributes);
    XFlush(display_);
}

X11Clipboard::~X11Clipboard() {
    if (window_ != 0) {
        XDestroyWindow(display_, window_);
        XFlush(display_);
    }
}

void X11Clipboard::Offer(const CString& text, Time time) {
    {
        // The text is stored before ownership is claimed, so a SelectionRequest reaching the
        // reader thread right after XSetSelectionOwner already finds it; ownedSince_ is what
        // TIMESTAMP answers.
        std::lock_guard guard(lock_);
        offered_ = WideToUtf8(text);
        ownedSince_ = time;
    }
    XSetSelectionOwner(display_, clipboard_, window_, time);
    connection_.Flush();
}

WindowBackend::ClipboardSource X11Clipboard::Holder() const {
    const Window owner = XGetSelectionOwner(display_, clipboard_);
    if (owner == window_) {
        return WindowBackend::ClipboardSource::kOurs;
    }
    return owner == None ? WindowBackend::ClipboardSource::kEmpty
                         : WindowBackend::ClipboardSource::kForeign;
}

bool X11Clipboard::Read(CString* text, unsigned timeoutMs) {
    // transfer_ and property_ serve one request at a time, so concurrent readers wait here.
    std::lock_guard reading(readLock_);
    // One deadline covers both targets: after a refused UTF8_STRING only the remaining time is
    // left for STRING.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const Atom utf8 = connection_.atoms().utf8String;
    for (const Atom target : {utf8, static_cast<Atom>(XA_STRING)}) {
        {
            std::lock_guard guard(lock_);
            transfer_ = Transfer{};
            transfer_.active = true;
            transfer_.target = target;
        }
        XDeleteProperty(display_, window_, property_);
        XConvertSelection(display_, clipboard_, target, property_, window_, CurrentTime);
        connection_.Flush();
        std::unique_lock guard(lock_);
        // The predicate guards against spurious wakeups; clearing active afterwards makes
        // HandleEvent ignore any late SelectionNotify or PropertyNotify.
        const bool answered =
            changed_.wait_until(guard, deadline, [this] { return transfer_.done; });
        transfer_.active = false;
        // Unlike a refusal, a timeout ends the read at once without trying STRING.
        if (!answered) {
            return false;  // the owner did not answer in time
        }
        // An accepted answer is decoded as UTF-8 when UTF8_STRING was asked for or the owner typed
        // it so; otherwise it is STRING and decoded as Latin-1.
        if (!transfer_.ok) {
            continue;  // refused: try the next target
        }
        *text = target == utf8 || transfer_.type == utf8 ? Utf8ToWide(transfer_.bytes)
                                                         : FromLatin1(transfer_.bytes);
        return true;
    }
    return false;
}

bool X11Clipboard::HandleEvent(const XEvent& event) {
    switch (event.type) {
        case SelectionRequest:
            if (event.xselectionrequest.owner != window_) {
                return false;
            }
            Answer(event.xselectionrequest);
            return true;
        case SelectionClear:
            return event.xselectionclear.window == window_;
        case SelectionNotify: {
            const XSelectionEvent& e = event.xselection;
            if (e.requestor != window_) {
                return false;
            }
            std::lock_guard guard(lock_);
            if (!transfer_.active || transfer_.done || e.target != transfer_.target) {
                return true;  // a late answer to a request given up
            }
            // A None property is the owner's refusal; Read then tries the next target.
            if (e.property == None) {
                FinishLocked(false);
            } else {
                TakePropertyLocked(true);
            }
            return true;
        }
        case PropertyNotify: {
            const XPropertyEvent& e = event.xproperty;
            if (e.window != window_) {
                return false;
            }
            std::lock_guard guard(lock_);
            // Only a new value of property_ during an INCR transfer is a chunk; the PropertyDelete
            // events caused by our own deletions are swallowed here as well.
            if (transfer_.active && !transfer_.done && transfer_.incremental &&
                e.atom == property_ && e.state == PropertyNewValue) {
                TakePropertyLocked(false);
            }
            return true;
        }
        default:
            return false;
    }
}

void X11Clipboard::TakePropertyLocked(bool first) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads the whole property in one call (the length counts 4-byte units, so LONG_MAX/4 asks for
    // everything) and deletes it by passing True.
    const int status = XGetWindowProperty(display_, window_, property_, 0, LONG_MAX / 4, True,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    if (status != Success) {
        FinishLocked(false);
        return;
    }
    const size_t bytes = format == 8 ? count : 0;
    std::string chunk(reinterpret_cast<const char*>(data), bytes);
    if (data != nullptr) {
        XFree(data);
    }
    connection_.Flush();  // the deletion tells an incremental sender to go on
    // The first reply of type INCR carries only a size hint, which is dropped; its deletion above
    // lets the sender start its chunks.
    if (first && type == incr_) {
        transfer_.incremental = true;  // the chunks follow as property changes
        return;
    }
    // A zero-length chunk ends an INCR transfer whatever its format; any other reply must be typed
    // and 8-bit.
    if (type == None || (format != 8 && !(transfer_.incremental && count == 0))) {
        FinishLocked(false);
        return;
    }
    transfer_.type = type;
    // Caps the total at kMaxForeignBytes (16 MiB): with 16 MiB less 10 bytes held, a 20-byte chunk
    // fails the whole read.
    if (transfer_.bytes.size() + chunk.size() > kMaxForeignBytes) {
        FinishLocked(false);
        return;
    }
    transfer_.bytes += chunk;
    // A whole value at once, or the empty chunk that ends an incremental one.
    if (!transfer_.incremental || chunk.empty()) {
        FinishLocked(true);
    }
}

void X11Clipboard::FinishLocked(bool ok) {
    // Both flags are set under lock_ before notify_all, so Read's predicate sees done and ok
    // together when it wakes.
    transfer_.done = true;
    transfer_.ok = ok;
    changed_.notify_all();
}

void X11Clipboard::Answer(const XSelectionRequestEvent& request) {
    // Old clients name no property: the target serves as one.
    const Atom property = request.property != None ? request.property : request.target;
    const Atom utf8 = connection_.atoms().utf8String;
    std::string offered;
    Time since = CurrentTime;
    {
        std::lock_guard guard(lock_);
        // Copies the text and releases the lock before the X calls, so Offer is not held up by the
        // reply.
        offered = offered_;
        since = ownedSince_;
    }
    // Only CLIPBOARD requests are answered; the rest get a None property, which tells the
    // requestor the conversion was refused.
    bool answered = request.selection == clipboard_;
    if (!answered) {
        // Not a selection we hold.
    } else if (request.target == targets_) {
        const std::vector<Atom> targets = {targets_, timestamp_, utf8, text_, XA_STRING};
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
    } else if (request.target == timestamp_) {
        const long time = static_cast<long>(since);
        XChangeProperty(display_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    } else if (request.target == utf8 || request.target == text_ || request.target == XA_STRING) {
        // TEXT is answered with the UTF-8 bytes; STRING gets the text re-encoded as Latin-1,
        // characters above U+00FF as '?'.
        const std::string bytes =
            request.target == XA_STRING ? Latin1(Utf8ToWide(offered)) : offered;
        if (bytes.size() > MaxPropertyBytes(display_)) {
            answered = false;  // too big for one request; no incremental sending
        } else {
            XChangeProperty(display_, request.requestor, property,
                            request.target == XA_STRING ? XA_STRING : utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
        }
    } else {
        answered = false;
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
    // ClipboardTextFetched is reported only when text was actually handed over, not for TARGETS or
    // TIMESTAMP queries.
    if (answered && request.target != targets_ && request.target != timestamp_) {
        ClipboardTextFetched();
    }
}

}  // namespace LumoUI
