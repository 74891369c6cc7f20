// The macro recorder's view of the keyboard: a low-level keyboard hook whose key events go,
// synchronously, to the windows subscribed to it (a window that answers non-zero swallows the
// key, which then reaches no other program), and raw keyboard input for capturing single keys.
// While a hook is installed the window system holds the whole keyboard (on X11 a keyboard
// grab), so every key typed reaches the hook, whichever window has the focus.
#pragma once

#include <mutex>
#include <vector>

#include "lumoui/win/input_hooks.h"
#include "lumoui/win/win_messages.h"

// The message a subscriber gets: wParam is the key message (WM_KEYDOWN, WM_KEYUP,
// WM_SYSKEYDOWN, WM_SYSKEYUP), lParam the address of the KBDLLHOOKSTRUCT.
inline constexpr UINT kKeyHookMessage = WM_USER + 630;
// Posted to the subscribers when the window system could not take the keyboard or lost it:
// no more keys will come through the hook.
inline constexpr UINT kKeyHookLostMessage = WM_USER + 631;

class KeyHook {
public:
    KeyHook() = default;
    ~KeyHook();  // RemoveKeyHook
    KeyHook(const KeyHook&) = delete;
    KeyHook& operator=(const KeyHook&) = delete;

    // Installs the hook unless it is installed; false when the window system refused it
    // (the recording then gets no keys).
    bool InstallKeyHook();
    // Installs the hook anew and adds `window` as an enabled subscriber with kKeyHookMessage,
    // unless it is subscribed already. This object becomes the process's current hook.
    bool SubscribeKeyHook(HWND window);
    // Unhooks and forgets the subscribers; the keyboard is free again.
    void RemoveKeyHook();

    bool IsInstalled() const;

private:
    struct Subscriber {
        HWND window = nullptr;
        bool enabled = true;
        UINT message = 0;
    };

    static LRESULT Procedure(int code, WPARAM wParam, LPARAM lParam);

    HHOOK hook_ = nullptr;
    std::vector<Subscriber> subscribers_;
};

// Registers `window` for raw keyboard and mouse input, also while another program has the
// keyboard; a failed registration is tried once more. Raw input then comes as WM_INPUT.
bool RegisterRawCapture(HWND window);
// Ends the raw input registration, so that keys are no longer read once the capture is over.
void EndRawCapture();
