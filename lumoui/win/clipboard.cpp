// The process-wide clipboard: who has it open, what this process put there, and the hand-over
// to the display backend, which offers it to other programs and reads theirs.
#include "lumoui/win/clipboard.h"

#include <cstring>
#include <mutex>

#include "lumoui/win/win_api.h"
#include "lumoui/win/window_system.h"

using namespace LumoUI;

namespace {

// changed means the clipboard was emptied or set since opening, so its text must be offered on
// close. foreign is freed at close or at the next foreign read.
struct ClipboardState {
    std::mutex lock;
    DWORD openThread = 0;  // 0: closed
    HWND opener = nullptr;
    HWND owner = nullptr;
    HGLOBAL text = nullptr;     // CF_UNICODETEXT put here by this process
    HGLOBAL foreign = nullptr;  // another program's text, read while open
    bool changed = false;
    HWND fetchWindow = nullptr;  // told when our text is fetched
    UINT fetchMessage = 0;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

bool OpenedHere(const ClipboardState& s) {
    // Checking openThread against 0 first keeps a closed clipboard from matching a thread id.
    return s.openThread != 0 && s.openThread == GetCurrentThreadId();
}

// The characters of a CF_UNICODETEXT block up to its terminator (or its end).
CString TextOfBlock(HGLOBAL block) {
    const size_t bytes = GlobalSize(block);
    const auto* chars = static_cast<const wchar_t*>(GlobalLock(block));
    if (chars == nullptr) {
        return {};
    }
    // At most GlobalSize / sizeof(wchar_t) characters are scanned, so a block without a terminator
    // still ends. Example: 12 bytes of 4-byte characters gives at most 3.
    const size_t count = bytes / sizeof(wchar_t);
    size_t length = 0;
    while (length < count && chars[length] != 0) {
        ++length;
    }
    CString text(chars, length);
    GlobalUnlock(block);
    return text;
}

HGLOBAL BlockOfText(const CString& text) {
    // The terminator is copied too: size() + 1 characters.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr) {
        return nullptr;
    }
    auto* chars = static_cast<wchar_t*>(GlobalLock(block));
    std::memcpy(chars, text.c_str(), bytes);
    GlobalUnlock(block);
    return block;
}

void FreeBlock(HGLOBAL& block) {
    if (block != nullptr) {
        GlobalFree(block);
        block = nullptr;
    }
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    // Opening again on the same thread succeeds and replaces the opener.
    if (s.openThread != 0 && !OpenedHere(s)) {
        return FALSE;
    }
    s.openThread = GetCurrentThreadId();
    s.opener = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& s = State();
    CString offered;
    bool offer = false;
    {
        std::lock_guard guard(s.lock);
        if (!OpenedHere(s)) {
            return FALSE;
        }
        s.openThread = 0;
        s.opener = nullptr;
        FreeBlock(s.foreign);
        // Emptying without setting new data offers an empty string. The offer is made after the
        // lock is released.
        if (s.changed) {
            s.changed = false;
            offer = true;
            offered = s.text != nullptr ? TextOfBlock(s.text) : CString();
        }
    }
    if (offer) {
        GetWindowBackend().OfferClipboardText(offered);
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    if (!OpenedHere(s)) {
        return FALSE;
    }
    FreeBlock(s.text);
    FreeBlock(s.foreign);
    // Ownership goes to the window given to OpenClipboard.
    s.owner = s.opener;
    s.changed = true;
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    // Only a non-empty CF_UNICODETEXT block is accepted. The state then owns it and frees it when
    // it is replaced or emptied; setting the same block again keeps it.
    if (!OpenedHere(s) || format != CF_UNICODETEXT || data == nullptr || GlobalSize(data) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (s.text != data) {
        FreeBlock(s.text);
        s.text = data;
    }
    s.changed = true;
    return data;
}

HGLOBAL GetClipboardData(UINT format) {
    ClipboardState& s = State();
    {
        std::lock_guard guard(s.lock);
        if (!OpenedHere(s) || format != CF_UNICODETEXT) {
            return nullptr;
        }
        if (s.changed) {
            // This can be null after EmptyClipboard with no new data.
            return s.text;  // put here since it was opened; not offered yet
        }
    }
    WindowBackend& backend = GetWindowBackend();
    switch (backend.ClipboardHolder()) {
        case WindowBackend::ClipboardSource::kOurs: {
            HGLOBAL text = nullptr;
            {
                std::lock_guard guard(s.lock);
                text = s.text;
            }
            if (text != nullptr) {
                // The fetch listener is told each time our own text is read back through the
                // backend.
                ClipboardTextFetched();
            }
            return text;
        }
        case WindowBackend::ClipboardSource::kEmpty:
            return nullptr;
        case WindowBackend::ClipboardSource::kForeign:
            break;
    }
    // Only the opening thread gets here, so the state cannot change meanwhile except by
    // that thread itself; the wait holds no lock.
    CString text;
    // A failed or timed-out read gives null.
    if (!backend.ReadForeignClipboard(&text, kClipboardReadTimeoutMs)) {
        return nullptr;
    }
    HGLOBAL block = BlockOfText(text);
    std::lock_guard guard(s.lock);
    // The previous foreign block is freed, so a block returned earlier in the same session is no
    // longer valid.
    FreeBlock(s.foreign);
    s.foreign = block;
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_UNICODETEXT) {
        return FALSE;
    }
    // The foreign and empty cases are answered by the backend; ours depends on whether this
    // process holds a block.
    switch (GetWindowBackend().ClipboardHolder()) {
        case WindowBackend::ClipboardSource::kForeign:
            return TRUE;
        case WindowBackend::ClipboardSource::kEmpty:
            return FALSE;
        case WindowBackend::ClipboardSource::kOurs:
            break;
    }
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    return s.text != nullptr ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    return s.owner;
}

namespace LumoUI {

// The block is freed here only if SetClipboardData did not take it.
bool SetClipboardText(HWND owner, const CString& text) {
    HGLOBAL block = BlockOfText(text);
    if (block == nullptr) {
        return false;
    }
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    if (!set) {
        GlobalFree(block);
    }
    CloseClipboard();
    return set;
}

bool GetClipboardText(HWND owner, CString* text) {
    if (text == nullptr || !OpenClipboard(owner)) {
        return false;
    }
    HGLOBAL block = GetClipboardData(CF_UNICODETEXT);
    const bool found = block != nullptr;
    // Copied before closing, because CloseClipboard frees a foreign block.
    if (found) {
        *text = TextOfBlock(block);
    }
    CloseClipboard();
    return found;
}

// A null window turns notification off.
void NotifyClipboardFetches(HWND window, UINT message) {
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    s.fetchWindow = window;
    s.fetchMessage = message;
}

void ClipboardTextFetched() {
    ClipboardState& s = State();
    HWND window = nullptr;
    UINT message = 0;
    {
        std::lock_guard guard(s.lock);
        window = s.fetchWindow;
        message = s.fetchMessage;
    }
    if (window != nullptr) {
        // The message is posted, so the window handles it later on its own thread.
        PostMessageW(window, message, 0, 0);
    }
}

}  // namespace LumoUI
