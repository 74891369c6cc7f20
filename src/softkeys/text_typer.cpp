/*
 * Types each queued text by pasting it, driven by the hidden window's messages and timers.
 * StartNext saves the clipboard, puts the text there, presses Ctrl and the paste key and starts
 * the release timer. Proc lets the keys go when that timer fires, then finishes at once or starts
 * the give-up timer to wait for the target's fetch. Finish writes back the saved text (or empties
 * the clipboard) and starts the next queued text, so step_ moves from kIdle to kKeysDown to
 * kWaitingForFetch and back.
 */
#include "softkeys/text_typer.h"

#include "device/protocol/key_code_tables.h"
#include "lumoui/win/clipboard.h"

namespace {

constexpr const wchar_t* kClassName = L"BrimlowTextTyper";
constexpr UINT kFetchedMessage = WM_USER + 1;
constexpr UINT_PTR kReleaseTimer = 1;
constexpr UINT_PTR kGiveUpTimer = 2;
constexpr int kControlUsage = 224;
constexpr int kUsUsageOfV = 0x19;

// Asks the layout for the usage of the key that gives V; no layout, or an answer of 0, falls back
// to the US usage.
int PasteKey(const XkbKeyboardLayout* layout) {
    const int usage = layout != nullptr ? VirtualKeyToKeyCodeForLayout('V', layout) : 0;
    return usage != 0 ? usage : kUsUsageOfV;
}

}  // namespace

TextTyper::TextTyper(VHidev& device, const XkbKeyboardLayout* layout)
    : device_(device), pasteKey_(PasteKey(layout)) {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &TextTyper::Proc;
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // a second typer finds it registered
    window_ = CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                              nullptr);
    // Proc finds the object through this pointer; messages that come before it is set get default
    // handling.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TextTyper::~TextTyper() {
    // Emptied first so that Finish does not start another text; keys still down go up before the
    // clipboard is given back.
    queue_.clear();
    if (step_ == Step::kKeysDown) {
        ReleaseKeys();
    }
    if (step_ != Step::kIdle) {
        Finish();
    }
    DestroyWindow(window_);
}

void TextTyper::TypeText(const CString& text) {
    queue_.push_back(text);
    if (step_ == Step::kIdle) {
        StartNext();
    }
}

LRESULT TextTyper::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TextTyper*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == kFetchedMessage) {
        // A fetch that comes while the keys are still down is only noted; the release timer then
        // finishes at once.
        self->fetched_ = true;
        if (self->step_ == Step::kWaitingForFetch) {
            self->Finish();
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kReleaseTimer && self->step_ == Step::kKeysDown) {
        KillTimer(hwnd, kReleaseTimer);
        self->ReleaseKeys();
        if (!self->placed_ || self->fetched_) {
            self->Finish();
        } else {
            SetTimer(hwnd, kGiveUpTimer, kFetchWaitMs, nullptr);
        }
        return 0;
    }
    // The target never fetched the text: the clipboard is given back anyway.
    if (message == WM_TIMER && wParam == kGiveUpTimer) {
        self->Finish();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void TextTyper::StartNext() {
    const CString text = queue_.front();
    queue_.pop_front();
    previous_.clear();
    // When nothing was saved, Finish empties the clipboard instead of restoring it.
    hadText_ = LumoUI::GetClipboardText(window_, &previous_);
    fetched_ = false;
    placed_ = LumoUI::SetClipboardText(window_, text);
    if (placed_) {
        LumoUI::NotifyClipboardFetches(window_, kFetchedMessage);
    }
    // Without the text on the clipboard the keys are still pressed: whatever it holds is
    // pasted, as the user would get with Ctrl+V.
    device_.Open();
    device_.InjectKey(InputPage::kKeyboard, kControlUsage, true);
    device_.InjectKey(InputPage::kKeyboard, pasteKey_, true);
    step_ = Step::kKeysDown;
    SetTimer(window_, kReleaseTimer, kPasteHoldMs, nullptr);
}

void TextTyper::ReleaseKeys() {
    device_.InjectKey(InputPage::kKeyboard, pasteKey_, false);
    device_.InjectKey(InputPage::kKeyboard, kControlUsage, false);
    step_ = Step::kWaitingForFetch;
}

void TextTyper::Finish() {
    KillTimer(window_, kReleaseTimer);
    KillTimer(window_, kGiveUpTimer);
    if (placed_) {
        LumoUI::NotifyClipboardFetches(nullptr, 0);
        if (hadText_) {
            LumoUI::SetClipboardText(window_, previous_);
        } else if (OpenClipboard(window_)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    placed_ = false;
    previous_.clear();
    step_ = Step::kIdle;
    if (!queue_.empty()) {
        StartNext();
    }
}
