// What the macro recorder makes of the keys it sees: the recorded key events with their codes
// and names, the keys left out (media keys, auto-repeat), and the time between them. The keys
// come from the keyboard hook while recording (os/keyboard_hook.h) and as raw input while a
// single key is captured for the event editor.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <set>

#include "lumoui/base/cstring.h"
#include "lumoui/win/input_hooks.h"

class XkbKeyboardLayout;

// The kind of a recorded key event; events of other kinds are dropped by the macro page.
inline constexpr int kKeyboardEventKind = 2;

struct RecordedKeyEvent {
    int kind = kKeyboardEventKind;
    bool released = false;
    int code = 0;  // a virtual-key code
    CString name;

    bool operator==(const RecordedKeyEvent&) const = default;
};

struct NamedKey {
    int code = 0;
    CString name;

    bool operator==(const NamedKey&) const = default;
};

// The name of a virtual key: the program's own names for modifiers, Windows and media keys
// (Shift, Ctrl and Alt without a side become their left keys, 160, 162 and 164); otherwise the
// name of the key that carries it under `layout` (its character for keys that type one).
// `mediaNames` false leaves out the names of codes above 165, as raw input does.
NamedKey NameKey(int virtualKey, const XkbKeyboardLayout& layout, bool mediaNames = true);

// A raw input packet (WM_INPUT's lParam) as a recorded event; none for anything but a key.
std::optional<RecordedKeyEvent> ParseRawInput(LPARAM rawInput, const XkbKeyboardLayout& layout);

class MacroRecorder {
public:
    enum Mode { kIdle = 0, kRecording = 1, kCapturingKey = 2 };
    using Clock = std::function<std::chrono::milliseconds()>;

    // Names keys by `layout` (which must outlive the recorder); measures time on `clock`, the
    // steady clock when none is given.
    explicit MacroRecorder(const XkbKeyboardLayout& layout, Clock clock = {});

    int Mode() const { return mode_; }
    // Starting to record forgets the held keys and the time of the last event.
    void SetMode(int mode);

    // A key from the keyboard hook while recording: the event to record, or none for a key
    // that is left out (no virtual key, a media key of the exclusion set, the auto-repeat of
    // a held key). Every key is swallowed either way.
    std::optional<RecordedKeyEvent> OnHookKey(WPARAM message, const KBDLLHOOKSTRUCT& key);

    // The milliseconds since the previous recorded event, at most 31,000; 0 for the first
    // event of a recording. Renews the time stamp.
    int TakeElapsedMs();

private:
    const XkbKeyboardLayout& layout_;
    Clock clock_;
    int mode_ = kIdle;
    std::set<int> held_;
    std::optional<std::chrono::milliseconds> lastEvent_;
};
