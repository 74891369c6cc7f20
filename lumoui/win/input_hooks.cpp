// The low-level keyboard hook chain and the raw keyboard input registration, and what they
// ask of the display backend.
#include "lumoui/win/input_hooks.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "lumoui/win/window_system.h"

using namespace LumoUI;

namespace {

// RegisterRawInputDevices accepts only page 1 with usage 6 (keyboard) or 2 (mouse).
constexpr WORD kGenericDesktopPage = 1;
constexpr WORD kMouseUsage = 2;
constexpr WORD kKeyboardUsage = 6;

// handle is what SetWindowsHookExW returned; UnhookWindowsHookEx and CallNextHookEx find the entry
// by it.
struct HookEntry {
    HHOOK handle = nullptr;
    HOOKPROC proc = nullptr;
};

// `lock` guards the chain, nextHook and the registration fields, and is released before any
// procedure or backend call.
struct HookState {
    std::mutex lock;
    std::vector<HookEntry> chain;  // newest first
    // Each SetWindowsHookExW takes the next value, so handles are distinct and are only ever
    // compared.
    uintptr_t nextHook = 0x30010;
    HWND keyboardTarget = nullptr;
    bool keyboardSink = false;
    HWND mouseTarget = nullptr;

    // What the backend was last told, under its own lock so that changes reach it in order.
    std::mutex backendLock;
    // The last states sent to the backend, so that only changes are sent.
    bool grabbing = false;
    bool raw = false;
};

HookState& State() {
    static HookState state;
    return state;
}

// Tells the backend what the hooks and registrations now need.
void SyncBackend() {
    HookState& s = State();
    // Taken before the state is read, so of two racing calls the later reader also reports later,
    // and the backend never keeps a stale value.
    std::lock_guard backendGuard(s.backendLock);
    bool grab = false;
    bool raw = false;
    {
        std::lock_guard guard(s.lock);
        // Any installed hook asks for the grab; a keyboard raw-input target asks for raw input.
        grab = !s.chain.empty();
        raw = s.keyboardTarget != nullptr;
    }
    WindowBackend& backend = detail::WindowSystem::Get().Backend();
    if (grab != s.grabbing) {
        s.grabbing = grab;
        backend.SetKeyboardHookGrab(grab);
    }
    if (raw != s.raw) {
        s.raw = raw;
        backend.SetRawKeyboardInput(raw);
    }
}

bool IsAltKey(UINT vk) {
    return vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
}

// Whether a key message counts as a system key: Alt held, or Alt itself going down.
bool AltMessage(UINT vk, bool down) {
    const bool altHeld = GetAsyncKeyState(VK_MENU) < 0;
    // E.g. F4 down with Alt held, or Alt itself going down, gives true; a key-up counts only while
    // Alt is held and the key is not Alt, so releasing Alt gives a plain key-up.
    return down ? altHeld || IsAltKey(vk) : altHeld && !IsAltKey(vk);
}

// The handle of a raw input packet carries the packet itself, so nothing is kept for it.
constexpr uintptr_t kPacketMark = 0xA7u << 24;
constexpr uintptr_t kBreakBit = 1u << 16;
constexpr uintptr_t kE0Bit = 1u << 17;
constexpr uintptr_t kSystemBit = 1u << 18;

HRAWINPUT EncodePacket(UINT vk, bool down, UINT scanCode, bool extended, bool system) {
    // Bits 0-7 hold the virtual key and bits 8-15 the scan code, both cut to 8 bits. E.g. vk 0x41,
    // scan 0x1E, released: mark | 0x41 | 0x1E00 | kBreakBit.
    uintptr_t bits = kPacketMark | (vk & 0xFF) | ((scanCode & 0xFF) << 8);
    bits |= down ? 0 : kBreakBit;
    bits |= extended ? kE0Bit : 0;
    bits |= system ? kSystemBit : 0;
    return reinterpret_cast<HRAWINPUT>(bits);
}

bool DecodePacket(HRAWINPUT input, RAWINPUT& packet) {
    const uintptr_t bits = reinterpret_cast<uintptr_t>(input);
    // Clearing the 19 bits the encoding uses must leave exactly the mark; any other handle is no
    // packet.
    if ((bits & ~static_cast<uintptr_t>(0x07FFFF)) != kPacketMark) {
        return false;
    }
    packet = RAWINPUT{};
    packet.header.dwType = RIM_TYPEKEYBOARD;
    packet.header.dwSize = sizeof(RAWINPUT);
    RAWKEYBOARD& key = packet.data.keyboard;
    key.VKey = static_cast<WORD>(bits & 0xFF);
    key.MakeCode = static_cast<WORD>((bits >> 8) & 0xFF);
    const bool released = (bits & kBreakBit) != 0;
    key.Flags = static_cast<WORD>((released ? RI_KEY_BREAK : RI_KEY_MAKE) |
                                  ((bits & kE0Bit) != 0 ? RI_KEY_E0 : 0));
    const bool system = (bits & kSystemBit) != 0;
    key.Message =
        released ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    return true;
}

}  // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE instance, DWORD threadId) {
    (void)instance;
    if (idHook != WH_KEYBOARD_LL || proc == nullptr || threadId != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HookState& s = State();
    HHOOK hook = nullptr;
    {
        std::lock_guard guard(s.lock);
        hook = reinterpret_cast<HHOOK>(s.nextHook++);
        // Inserted at the front, so the newest hook runs first.
        s.chain.insert(s.chain.begin(), HookEntry{hook, proc});
    }
    // Runs after the lock is released; installing the first hook is what starts the backend's
    // grab.
    SyncBackend();
    return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    HookState& s = State();
    {
        std::lock_guard guard(s.lock);
        const auto it = std::find_if(s.chain.begin(), s.chain.end(),
                                     [hook](const HookEntry& e) { return e.handle == hook; });
        if (it == s.chain.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        s.chain.erase(it);
    }
    SyncBackend();
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    HookState& s = State();
    HOOKPROC next = nullptr;
    {
        std::lock_guard guard(s.lock);
        const auto it = std::find_if(s.chain.begin(), s.chain.end(),
                                     [hook](const HookEntry& e) { return e.handle == hook; });
        // An unknown handle, such as one unhooked meanwhile, and the last hook both end the chain
        // with 0, which swallows nothing.
        if (it == s.chain.end() || it + 1 == s.chain.end()) {
            return 0;
        }
        next = (it + 1)->proc;
    }
    // Called outside the lock, so a procedure may install or remove hooks without deadlock.
    return next(code, wParam, lParam);
}

BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) {
    if (devices == nullptr || size != sizeof(RAWINPUTDEVICE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Every entry is checked before any is applied, so a bad entry changes nothing: a removal must
    // name no window, and an addition must name a live one.
    for (UINT i = 0; i < count; ++i) {
        const RAWINPUTDEVICE& d = devices[i];
        const bool known = d.usUsagePage == kGenericDesktopPage &&
                           (d.usUsage == kKeyboardUsage || d.usUsage == kMouseUsage);
        const bool remove = (d.dwFlags & RIDEV_REMOVE) != 0;
        if (!known || (remove ? d.hwndTarget != nullptr : !IsWindow(d.hwndTarget))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    HookState& s = State();
    {
        std::lock_guard guard(s.lock);
        for (UINT i = 0; i < count; ++i) {
            const RAWINPUTDEVICE& d = devices[i];
            const bool remove = (d.dwFlags & RIDEV_REMOVE) != 0;
            if (d.usUsage == kKeyboardUsage) {
                // A later entry for the same class replaces an earlier one; a removal also clears
                // the sink flag.
                s.keyboardTarget = remove ? nullptr : d.hwndTarget;
                s.keyboardSink = !remove && (d.dwFlags & RIDEV_INPUTSINK) != 0;
            } else {
                s.mouseTarget = remove ? nullptr : d.hwndTarget;
            }
        }
    }
    SyncBackend();
    return TRUE;
}

UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize) {
    RAWINPUT packet;
    if (size == nullptr || headerSize != sizeof(RAWINPUTHEADER) ||
        (command != RID_INPUT && command != RID_HEADER) || !DecodePacket(input, packet)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<UINT>(-1);
    }
    // RID_HEADER copies only the leading header of the decoded packet.
    const UINT needed = command == RID_INPUT ? sizeof(RAWINPUT) : sizeof(RAWINPUTHEADER);
    // A null buffer is a size query: *size gets the bytes needed and 0 is returned.
    if (data == nullptr) {
        *size = needed;
        return 0;
    }
    if (*size < needed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<UINT>(-1);
    }
    std::memcpy(data, &packet, needed);
    return needed;
}

namespace LumoUI {

void InputRawKey(UINT vk, bool down, UINT scanCode, bool extended) {
    // The packet holds the virtual key in 8 bits; 0 is no key.
    if (vk == 0 || vk > 0xFF) {
        return;
    }
    HookState& s = State();
    HWND target = nullptr;
    bool sink = false;
    {
        std::lock_guard guard(s.lock);
        target = s.keyboardTarget;
        sink = s.keyboardSink;
    }
    if (target == nullptr) {
        return;
    }
    if (!IsWindow(target)) {
        // The registered window went without removing itself.
        {
            std::lock_guard guard(s.lock);
            // Cleared only if unchanged, so a registration made since the snapshot is kept.
            if (s.keyboardTarget == target) {
                s.keyboardTarget = nullptr;
            }
        }
        SyncBackend();
        return;
    }
    const bool foreground = detail::ReadWindowField(&detail::WindowSystem::active) != nullptr;
    // Without an active window, only an RIDEV_INPUTSINK registration still gets keys, with wParam
    // RIM_INPUTSINK.
    if (!foreground && !sink) {
        return;
    }
    // Posted, and the packet is the lParam itself, so nothing must outlive this call.
    PostMessageW(
        target, WM_INPUT, foreground ? RIM_INPUT : RIM_INPUTSINK,
        reinterpret_cast<LPARAM>(EncodePacket(vk, down, scanCode, extended, AltMessage(vk, down))));
}

// Only the newest procedure is called; the others get HC_GRABLOST as it passes the code on with
// CallNextHookEx.
void KeyboardHookGrabLost() {
    HookState& s = State();
    HookEntry first;
    {
        std::lock_guard guard(s.lock);
        if (s.chain.empty()) {
            return;
        }
        first = s.chain.front();
    }
    first.proc(HC_GRABLOST, 0, 0);
}

namespace detail {

bool RunKeyboardHooks(UINT vk, bool down, UINT scanCode, bool extended) {
    HookState& s = State();
    HookEntry first;
    {
        std::lock_guard guard(s.lock);
        if (s.chain.empty()) {
            return false;
        }
        first = s.chain.front();
    }
    const bool system = AltMessage(vk, down);
    // Lives on this stack frame and is valid for the hook call only; fields not set below keep
    // their zero defaults.
    KBDLLHOOKSTRUCT info;
    info.vkCode = vk;
    // The E0 prefix travels in LLKHF_EXTENDED, not in the scan code.
    info.scanCode = scanCode & 0xFF;
    info.flags =
        (extended ? LLKHF_EXTENDED : 0) | (system ? LLKHF_ALTDOWN : 0) | (down ? 0 : LLKHF_UP);
    info.time = GetTickCount();
    const WPARAM message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Only the newest procedure is called here; a non-zero answer from the chain swallows the key.
    return first.proc(HC_ACTION, message, reinterpret_cast<LPARAM>(&info)) != 0;
}

}  // namespace detail

}  // namespace LumoUI
