// Low-level keyboard hooks and raw keyboard input in the manner of the Win32 calls.
//
// A low-level keyboard hook sees every key the display reports before the window system routes
// it: the procedures of the chain run, newest first, each passing the key on with
// CallNextHookEx; a non-zero answer swallows the key, which then reaches no window and leaves
// the key state alone. While a hook is installed the display backend takes the whole keyboard
// (on X11 an active keyboard grab), so keys typed into other programs reach the chain too and
// stop there. A procedure runs on the thread that reports the key (the backend's input thread,
// or the caller of the headless backend's key functions); it reaches a window's thread with
// SendMessageW.
//
// Raw keyboard input goes to the window registered for usage page 1, usage 6, as WM_INPUT
// messages whose lParam GetRawInputData reads. With RIDEV_INPUTSINK the window gets the keys
// also while another program has the keyboard; otherwise only while one of its process's
// windows is active. Mouse registrations are accepted and give no packets.
#pragma once

#include "lumoui/base/lumoui_export.h"
#include "lumoui/win/win_types.h"

struct HHOOK__;
using HHOOK = HHOOK__*;
struct HRAWINPUT__;
using HRAWINPUT = HRAWINPUT__*;

constexpr int WH_KEYBOARD_LL = 13;
constexpr int HC_ACTION = 0;
// This window system's own code: the display took the keyboard away from the hooks (another
// program holds it, or the display ended the grab), so no more keys will come. wParam and
// lParam are 0; a procedure passes it on like any other code.
constexpr int HC_GRABLOST = 100;

// KBDLLHOOKSTRUCT::flags.
constexpr DWORD LLKHF_EXTENDED = 0x01;
constexpr DWORD LLKHF_ALTDOWN = 0x20;
constexpr DWORD LLKHF_UP = 0x80;

// What a low-level keyboard hook gets by address in lParam; wParam is WM_KEYDOWN, WM_KEYUP,
// WM_SYSKEYDOWN or WM_SYSKEYUP (the latter two while Alt is held).
struct KBDLLHOOKSTRUCT {
    DWORD vkCode = 0;    // with its side for Shift, Ctrl and Alt (VK_LSHIFT ...)
    DWORD scanCode = 0;  // set 1, without the E0 prefix (LLKHF_EXTENDED says it had one)
    DWORD flags = 0;
    DWORD time = 0;  // window-system clock
    uintptr_t dwExtraInfo = 0;
};

using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

// Only WH_KEYBOARD_LL for all threads (threadId 0); none otherwise.
LUMOUI_API HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE instance, DWORD threadId);
LUMOUI_API BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the procedure after `hook` in the chain; 0 at its end.
LUMOUI_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// RAWINPUTDEVICE::dwFlags.
constexpr DWORD RIDEV_REMOVE = 0x00000001;
constexpr DWORD RIDEV_INPUTSINK = 0x00000100;

struct RAWINPUTDEVICE {
    WORD usUsagePage = 0;
    WORD usUsage = 0;
    DWORD dwFlags = 0;
    HWND hwndTarget = nullptr;  // none with RIDEV_REMOVE
};

// WM_INPUT's wParam: whether the window's process was in the foreground.
constexpr WPARAM RIM_INPUT = 0;
constexpr WPARAM RIM_INPUTSINK = 1;

constexpr DWORD RIM_TYPEMOUSE = 0;
constexpr DWORD RIM_TYPEKEYBOARD = 1;
constexpr UINT RID_INPUT = 0x10000003;
constexpr UINT RID_HEADER = 0x10000005;

// RAWKEYBOARD::Flags.
constexpr WORD RI_KEY_MAKE = 0;
constexpr WORD RI_KEY_BREAK = 1;
constexpr WORD RI_KEY_E0 = 2;

struct RAWINPUTHEADER {
    DWORD dwType = 0;
    DWORD dwSize = 0;
    HANDLE hDevice = nullptr;
    WPARAM wParam = 0;
};

struct RAWKEYBOARD {
    WORD MakeCode = 0;
    WORD Flags = 0;
    WORD Reserved = 0;
    WORD VKey = 0;
    UINT Message = 0;  // WM_KEYDOWN or WM_KEYUP (WM_SYSKEYDOWN, WM_SYSKEYUP while Alt is held)
    DWORD ExtraInformation = 0;
};

struct RAWINPUT {
    RAWINPUTHEADER header;
    union {
        RAWKEYBOARD keyboard;
    } data{};
};

// Registers (or with RIDEV_REMOVE removes) the window that gets a device class's input; one
// window per class. False, with nothing changed, when an entry names no window.
LUMOUI_API BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size);
// Reads a WM_INPUT packet: with `data` none, `*size` gets the size needed; otherwise copies the
// header (RID_HEADER) or the whole packet (RID_INPUT) and returns the bytes copied, or
// (UINT)-1 when the buffer is too small or the handle is no packet.
LUMOUI_API UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size,
                                UINT headerSize);

namespace LumoUI {

// A key as the display reports it apart from its window: raw keyboard input, which the window
// system posts to the registered window. Backends report keys here besides InputKey (on X11
// from XInput2 raw events, which come whatever window has the keyboard).
LUMOUI_API void InputRawKey(UINT vk, bool down, UINT scanCode = 0, bool extended = false);

// The backend could not take the keyboard for the hooks, or lost it: every procedure of the
// chain is called with HC_GRABLOST. Called by a backend without any of its locks held.
LUMOUI_API void KeyboardHookGrabLost();

namespace detail {
// Runs the low-level keyboard hooks for a key from the display; true when one swallowed it.
bool RunKeyboardHooks(UINT vk, bool down, UINT scanCode, bool extended);
}  // namespace detail

}  // namespace LumoUI
