// Typing a text into the window that has the keyboard, for the key function that types a text:
// the text goes on the clipboard and Ctrl+V is pressed through the virtual input device for
// 100 ms. The clipboard keeps the text until the target has fetched it (or two seconds have
// passed after the keys went up), then gets back what it held before. Texts typed meanwhile
// wait their turn. Nothing blocks: the steps run from the messages and timers of a hidden
// window, so a window of this program can be the target too.
#pragma once

#include <deque>

#include "lumoui/base/cstring.h"
#include "lumoui/win/win_api.h"
#include "softkeys/vhidev.h"

class XkbKeyboardLayout;

// How long Ctrl+V is held, and how long the text waits on the clipboard after that.
inline constexpr UINT kPasteHoldMs = 100;
inline constexpr UINT kFetchWaitMs = 2000;

class TextTyper {
public:
    // Made and used on a thread with a message loop (the user-interface thread). V is typed
    // with the key that carries it under `layout` (the US key without one).
    TextTyper(VHidev& device, const XkbKeyboardLayout* layout);
    // Lets go of the keys and gives the clipboard back at once.
    ~TextTyper();
    TextTyper(const TextTyper&) = delete;
    TextTyper& operator=(const TextTyper&) = delete;

    void TypeText(const CString& text);
    bool IsTyping() const { return step_ != Step::kIdle; }

private:
    enum class Step { kIdle, kKeysDown, kWaitingForFetch };

    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void StartNext();
    void ReleaseKeys();
    void Finish();

    VHidev& device_;
    const int pasteKey_;
    HWND window_ = nullptr;
    std::deque<CString> queue_;
    Step step_ = Step::kIdle;
    bool placed_ = false;   // the text is on the clipboard
    bool fetched_ = false;  // and the target took it
    bool hadText_ = false;  // what the clipboard held before
    CString previous_;
};
