/*
 * Wraps one process-wide low-level keyboard hook whose key events go to subscribed windows, plus
 * raw-input registration. A single lock guards the current KeyHook pointer and each object's hook
 * handle and subscribers. The hook procedure copies them under that lock and then talks to the
 * windows without it. SubscribeKeyHook makes its object current and installs the hook again;
 * RemoveKeyHook undoes both. Two InstallKeyHook calls may race, and the handle stored first is
 * kept.
 */
#include "os/keyboard_hook.h"

#include <algorithm>
#include <utility>

#include "lumoui/win/win_api.h"

namespace {

// The process's current hook object and the lock around it and its subscribers: the hook
// procedure runs on the thread that reports keys, the owner changes it on its own thread.
std::mutex& HookLock() {
    // Function-local statics exist before any hook call, whatever order static initialisation
    // takes.
    static std::mutex lock;
    return lock;
}
KeyHook*& CurrentHook() {
    static KeyHook* current = nullptr;
    return current;
}

}  // namespace

KeyHook::~KeyHook() {
    RemoveKeyHook();
}

bool KeyHook::InstallKeyHook() {
    {
        std::lock_guard guard(HookLock());
        if (hook_ != nullptr) {
            return true;
        }
    }
    // Outside the lock: installing takes the keyboard, which may wait for the display.
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, &KeyHook::Procedure, nullptr, 0);
    {
        std::lock_guard guard(HookLock());
        // Another thread may have stored a hook while this one was unlocked; the first stored
        // handle wins and this one is released below.
        if (hook_ == nullptr) {
            hook_ = hook;
            return hook != nullptr;
        }
    }
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);  // another call installed it meanwhile
    }
    return true;
}

bool KeyHook::SubscribeKeyHook(HWND window) {
    HHOOK old = nullptr;
    {
        std::lock_guard guard(HookLock());
        // The old handle is detached under the lock but unhooked after it, for the same reason
        // that installing happens outside it.
        old = std::exchange(hook_, nullptr);
        CurrentHook() = this;
        const bool known =
            std::any_of(subscribers_.begin(), subscribers_.end(), [window](const Subscriber& s) {
                return s.window == window && s.message == kKeyHookMessage;
            });
        if (!known) {
            subscribers_.push_back({window, true, kKeyHookMessage});
        }
    }
    if (old != nullptr) {
        UnhookWindowsHookEx(old);
    }
    return InstallKeyHook();
}

void KeyHook::RemoveKeyHook() {
    HHOOK hook = nullptr;
    {
        std::lock_guard guard(HookLock());
        hook = std::exchange(hook_, nullptr);
        subscribers_.clear();
        if (CurrentHook() == this) {
            CurrentHook() = nullptr;
        }
    }
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
    }
}

bool KeyHook::IsInstalled() const {
    std::lock_guard guard(HookLock());
    return hook_ != nullptr;
}

LRESULT KeyHook::Procedure(int code, WPARAM wParam, LPARAM lParam) {
    // The subscribers are copied so that SendMessageW, which runs the window's handler before it
    // returns, is called without HookLock held. A handler that subscribes or removes the hook
    // would otherwise block on the same non-recursive mutex.
    std::vector<Subscriber> subscribers;
    HHOOK hook = nullptr;
    {
        std::lock_guard guard(HookLock());
        if (const KeyHook* current = CurrentHook()) {
            subscribers = current->subscribers_;
            hook = current->hook_;
        }
    }
    if (code == HC_GRABLOST) {
        // Posted: the window system may report it while the hook is being installed.
        for (const Subscriber& s : subscribers) {
            if (s.enabled && IsWindow(s.window)) {
                PostMessageW(s.window, kKeyHookLostMessage, 0, 0);
            }
        }
    } else if (code == HC_ACTION) {
        // The walk ends at the first enabled, still existing window that answers non-zero.
        // Returning 1 then keeps the key from CallNextHookEx.
        for (const Subscriber& s : subscribers) {
            if (s.enabled && IsWindow(s.window) &&
                SendMessageW(s.window, s.message, wParam, lParam) != 0) {
                return 1;
            }
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

bool RegisterRawCapture(HWND window) {
    // Usage page 1 with usage 2 is the mouse and with usage 6 the keyboard. RIDEV_INPUTSINK
    // delivers their input while the window is not in the foreground.
    const RAWINPUTDEVICE devices[] = {{1, 2, RIDEV_INPUTSINK, window},
                                      {1, 6, RIDEV_INPUTSINK, window}};
    const auto registerDevices = [&] {
        return RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE)) != FALSE;
    };
    return registerDevices() || registerDevices();
}

void EndRawCapture() {
    const RAWINPUTDEVICE devices[] = {{1, 2, RIDEV_REMOVE, nullptr}, {1, 6, RIDEV_REMOVE, nullptr}};
    RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE));
}
