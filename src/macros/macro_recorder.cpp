/*
 * Names keys and filters the key events seen during macro recording. Keyboard-hook events go
 * through OnHookKey: it remaps numeric-pad scan codes, names the key with NameKey, and drops
 * excluded keys and auto-repeats using the held-key set. Raw input goes through ParseRawInput
 * instead. NameKey tries the fixed name table first, then the numeric-pad table, then the layout's
 * scan code named by KeyNameText. SetMode resets the held set and the last-event time when
 * recording starts, and TakeElapsedMs measures the gaps between events.
 */
#include "macros/macro_recorder.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <utility>

#include "lumoui/win/virtual_keys.h"
#include "lumoui/win/win_messages.h"
#include "macros/macro_limits.h"
#include "os/xkb_keyboard_layout.h"

namespace {

struct FixedName {
    int code;
    // This is the code NameKey returns. It differs from `code` only for the sideless Shift, Ctrl
    // and Alt (16, 17, 18), which become 160, 162 and 164.
    int recordedAs;
    const wchar_t* name;
};

// The names the program gives keys itself, whatever the layout.
constexpr FixedName kFixedNames[] = {
    {16, 160, L"Shift"},         {17, 162, L"Ctrl"},         {18, 164, L"Alt"},
    {19, 19, L"Pause"},          {44, 44, L"Print Screen"},  {91, 91, L"Windows"},
    {92, 92, L"RWindows"},       {93, 93, L"Application"},   {144, 144, L"Num Lock"},
    {160, 160, L"Shift"},        {161, 161, L"RShift"},      {162, 162, L"Ctrl"},
    {163, 163, L"RCtrl"},        {164, 164, L"Alt"},         {165, 165, L"RAlt"},
    {166, 166, L"Web-Backward"}, {167, 167, L"Web-Forward"}, {168, 168, L"Web-Refresh"},
    {169, 169, L"Web-Stop"},     {170, 170, L"Web-Search"},  {171, 171, L"Web-Favorites"},
    {172, 172, L"Web-Home"},     {173, 173, L"Vol Mute"},    {174, 174, L"Vol Down"},
    {175, 175, L"Vol Up"},       {176, 176, L"Next Track"},  {177, 177, L"Prev Track"},
    {178, 178, L"Stop"},         {179, 179, L"Play/Pause"},  {180, 180, L"EMail"},
    {181, 181, L"Multimedia"},   {182, 182, L"My Computer"}, {183, 183, L"Calculator"},
};
// When NameKey is called with mediaNames false, table rows above this code are skipped. Those
// codes then fall through to the pad table and the layout.
constexpr int kLastRawFixedName = 165;

// The names of the keys that type no character, by scan code and whether it has the E0 prefix.
struct ScanName {
    int scanCode;
    bool extended;
    const wchar_t* name;
};

// KeyNameText searches this table first, so these names win over any character the layout gives.
// The same scan code names different keys with and without the extended flag; for example, 0x1C is
// Enter or Num Enter.
constexpr ScanName kScanNames[] = {
    {0x01, false, L"Esc"},          {0x0E, false, L"Backspace"},  {0x0F, false, L"Tab"},
    {0x1C, false, L"Enter"},        {0x1D, false, L"Ctrl"},       {0x2A, false, L"Shift"},
    {0x36, false, L"Right Shift"},  {0x37, false, L"Num *"},      {0x38, false, L"Alt"},
    {0x39, false, L"Space"},        {0x3A, false, L"Caps Lock"},  {0x45, false, L"Pause"},
    {0x46, false, L"Scroll Lock"},  {0x47, false, L"Num 7"},      {0x48, false, L"Num 8"},
    {0x49, false, L"Num 9"},        {0x4A, false, L"Num -"},      {0x4B, false, L"Num 4"},
    {0x4C, false, L"Num 5"},        {0x4D, false, L"Num 6"},      {0x4E, false, L"Num +"},
    {0x4F, false, L"Num 1"},        {0x50, false, L"Num 2"},      {0x51, false, L"Num 3"},
    {0x52, false, L"Num 0"},        {0x53, false, L"Num Del"},    {0x54, false, L"Sys Req"},
    {0x1C, true, L"Num Enter"},     {0x1D, true, L"Right Ctrl"},  {0x35, true, L"Num /"},
    {0x37, true, L"Prnt Scrn"},     {0x38, true, L"Right Alt"},   {0x45, true, L"Num Lock"},
    {0x46, true, L"Break"},         {0x47, true, L"Home"},        {0x48, true, L"Up"},
    {0x49, true, L"Page Up"},       {0x4B, true, L"Left"},        {0x4D, true, L"Right"},
    {0x4F, true, L"End"},           {0x50, true, L"Down"},        {0x51, true, L"Page Down"},
    {0x52, true, L"Insert"},        {0x53, true, L"Delete"},      {0x5B, true, L"Left Windows"},
    {0x5C, true, L"Right Windows"}, {0x5D, true, L"Application"},
};

// The numeric pad's keys under Num Lock, whose virtual keys no key of a layout carries.
struct PadKey {
    int virtualKey;
    int scanCode;
    bool extended;
};

// These virtual keys keep their own code and are named through the pad's scan code. For example,
// VK_NUMPAD7 with 0x47 non-extended finds "Num 7" in kScanNames.
constexpr PadKey kPadKeys[] = {
    {VK_NUMPAD0, 0x52, false},  {VK_NUMPAD1, 0x4F, false},  {VK_NUMPAD2, 0x50, false},
    {VK_NUMPAD3, 0x51, false},  {VK_NUMPAD4, 0x4B, false},  {VK_NUMPAD5, 0x4C, false},
    {VK_NUMPAD6, 0x4D, false},  {VK_NUMPAD7, 0x47, false},  {VK_NUMPAD8, 0x48, false},
    {VK_NUMPAD9, 0x49, false},  {VK_MULTIPLY, 0x37, false}, {VK_ADD, 0x4E, false},
    {VK_SUBTRACT, 0x4A, false}, {VK_DECIMAL, 0x53, false},  {VK_DIVIDE, 0x35, true},
    {VK_SEPARATOR, 0x1C, true},  // the numeric pad's Enter as the recorder keeps it
};

// Scan codes of the numeric pad without Num Lock, which then gives navigation keys: recorded
// as the pad's own keys.
constexpr std::pair<int, int> kPadScanCodes[] = {
    {71, 103}, {72, 104}, {73, 105}, {75, 100}, {76, 101}, {77, 102},
    {79, 97},  {80, 98},  {81, 99},  {82, 96},  {83, 110},
};
constexpr int kPadEnterScanCode = 28;
// An extended Enter from the hook is recorded as 108, the value of VK_SEPARATOR. That code is then
// named through its kPadKeys entry.
constexpr int kPadEnterCode = 108;

// Browser, volume and track keys, which are never recorded.
bool Excluded(int code) {
    // This is tested on the code NameKey returns. Code 172 and codes 180 to 183 are still
    // recorded.
    return (code >= 166 && code <= 171) || (code >= 173 && code <= 179);
}

// Names function keys by scan code: 0x3B to 0x44 are F1 to F10, 0x57 and 0x58 are F11 and F12,
// 0x64 to 0x6E are F13 to F23, and 0x76 is F24. Any other scan code gives an empty name.
CString FunctionKeyName(int scanCode) {
    if (scanCode >= 0x3B && scanCode <= 0x44) {
        return L"F" + std::to_wstring(scanCode - 0x3B + 1);
    }
    if (scanCode == 0x57 || scanCode == 0x58) {
        return L"F" + std::to_wstring(scanCode - 0x57 + 11);
    }
    if (scanCode >= 0x64 && scanCode <= 0x6E) {
        return L"F" + std::to_wstring(scanCode - 0x64 + 13);
    }
    return scanCode == 0x76 ? L"F24" : L"";
}

// The name comes from the fixed table first, then from a function-key name (only when not
// extended), then from the layout's character upper-cased. An extended key missing from the table
// gets an empty name, and so does a key whose character is below 0x20 or is 0x7F.
CString KeyNameText(int scanCode, bool extended, const XkbKeyboardLayout& layout) {
    for (const ScanName& entry : kScanNames) {
        if (entry.scanCode == scanCode && entry.extended == extended) {
            return entry.name;
        }
    }
    if (CString name = FunctionKeyName(scanCode); !name.empty() && !extended) {
        return name;
    }
    const char32_t character = layout.CharacterOfScanCode(scanCode);
    if (extended || character < 0x20 || character == 0x7F) {
        return {};
    }
    // For example, a layout character 'a' gives the name "A".
    return CString(1, static_cast<wchar_t>(std::towupper(static_cast<wint_t>(character))));
}

}  // namespace

NamedKey NameKey(int virtualKey, const XkbKeyboardLayout& layout, bool mediaNames) {
    for (const FixedName& fixed : kFixedNames) {
        if (fixed.code == virtualKey && (mediaNames || fixed.code <= kLastRawFixedName)) {
            return {fixed.recordedAs, fixed.name};
        }
    }
    // Pad keys are matched before the layout is asked, because the layout gives no scan code for
    // these virtual keys.
    for (const PadKey& pad : kPadKeys) {
        if (pad.virtualKey == virtualKey) {
            return {virtualKey, KeyNameText(pad.scanCode, pad.extended, layout)};
        }
    }
    const int scanCode = layout.ScanCodeOfVirtualKey(virtualKey);
    // The navigation keys beside the numeric pad share its scan codes, with the E0 prefix.
    // Other keys whose scan code leads back to another key carry the prefix too (the media
    // keys): without it they would be named after that key.
    const bool extended =
        (virtualKey >= 33 && virtualKey <= 46 && (virtualKey < 41 || virtualKey > 44)) ||
        layout.VirtualKeyOfScanCode(scanCode) != virtualKey;
    // A virtual key the layout gives no scan code (0) gets an empty name. For example, 36 lies in
    // 33..46 and outside 41..44, so it is named with the extended flag: Home when its scan code is
    // 0x47.
    return {virtualKey, scanCode != 0 ? KeyNameText(scanCode, extended, layout) : CString()};
}

// The packet is read into a RAWINPUT buffer on the stack. A failed read, or a packet from a device
// other than a keyboard, gives no event.
std::optional<RecordedKeyEvent> ParseRawInput(LPARAM rawInput, const XkbKeyboardLayout& layout) {
    RAWINPUT packet;
    UINT size = sizeof packet;
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(rawInput), RID_INPUT, &packet, &size,
                        sizeof(RAWINPUTHEADER)) == static_cast<UINT>(-1) ||
        packet.header.dwType != RIM_TYPEKEYBOARD) {
        return std::nullopt;
    }
    const RAWKEYBOARD& key = packet.data.keyboard;
    // The raw VKey is kept as the code, not NameKey's code, so a sideless Shift keeps 16 but is
    // named Shift. Unlike OnHookKey, this path does no pad remapping, exclusion or auto-repeat
    // filtering.
    const NamedKey named = NameKey(key.VKey, layout, false);
    RecordedKeyEvent event;
    // Any message other than key-up or system-key-up counts as a press.
    event.released = key.Message == WM_KEYUP || key.Message == WM_SYSKEYUP;
    event.code = key.VKey;
    event.name = named.name;
    return event;
}

MacroRecorder::MacroRecorder(const XkbKeyboardLayout& layout, Clock clock)
    : layout_(layout), clock_(std::move(clock)) {
    // Without a given clock, the recorder measures on steady_clock milliseconds, so TakeElapsedMs
    // can always call clock_.
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
    }
}

// Entering recording from another mode clears the held keys and the last time, so the first event
// gets 0 ms. Going idle forgets only the time. Moving from recording to key capture keeps both.
void MacroRecorder::SetMode(int mode) {
    if (mode == kRecording && mode_ != kRecording) {
        held_.clear();
        lastEvent_.reset();
    }
    if (mode == kIdle) {
        lastEvent_.reset();
    }
    mode_ = mode;
}

std::optional<RecordedKeyEvent> MacroRecorder::OnHookKey(WPARAM message,
                                                         const KBDLLHOOKSTRUCT& key) {
    const bool released = message == WM_KEYUP || message == WM_SYSKEYUP;
    // Messages other than the four key messages, and keys without a virtual key, are dropped
    // before any state changes.
    if (key.vkCode == 0 || (!released && message != WM_KEYDOWN && message != WM_SYSKEYDOWN)) {
        return std::nullopt;
    }
    int code = static_cast<int>(key.vkCode);
    // Without Num Lock the numeric pad gives navigation keys; its keys are kept as its own.
    if ((key.flags & ~LLKHF_UP) == 0) {
        for (const auto& [scanCode, padCode] : kPadScanCodes) {
            if (static_cast<int>(key.scanCode) == scanCode) {
                code = padCode;
            }
        }
    } else if ((key.flags & LLKHF_EXTENDED) != 0 && key.scanCode == kPadEnterScanCode) {
        // This is reached only when some other flag is set. An extended key with scan code 28
        // becomes the pad Enter.
        code = kPadEnterCode;
    }
    const NamedKey named = NameKey(code, layout_);
    // Keys are held, released and recorded under NameKey's code. For example, a sideless Shift
    // (16) is tracked and recorded as 160.
    code = named.code;
    if (Excluded(code)) {
        return std::nullopt;
    }
    // A release always passes, even for a key never seen pressed. A press passes only when the key
    // is not already held.
    if (released) {
        held_.erase(code);
    } else if (!held_.insert(code).second) {
        return std::nullopt;  // the auto-repeat of a held key
    }
    return RecordedKeyEvent{kKeyboardEventKind, released, code, named.name};
}

// The first call after a reset returns 0 and only stores the time. Later calls return the gap
// since the previous call, capped before the int cast; for example, 45,000 ms gives 31,000. A
// negative gap from a custom clock gives 0.
int MacroRecorder::TakeElapsedMs() {
    const std::chrono::milliseconds now = clock_();
    const std::optional<std::chrono::milliseconds> last = std::exchange(lastEvent_, now);
    if (!last) {
        return 0;
    }
    return ClampMacroDelay(
        static_cast<int>(std::min<long long>((now - *last).count(), kMaxMacroDelayMs)));
}
