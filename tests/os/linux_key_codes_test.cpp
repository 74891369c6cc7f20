// The Linux keys of the usages the program produces, checked against what the system's own
// keymap puts on those keys, and the virtual device's reports turned into key events.
#include "os/linux_key_codes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <set>
#include <string>
#include <vector>

#include "device/protocol/fixed_shortcut.h"
#include "keys/key_functions.h"
#include "os/uinput_report_decoder.h"
#include "os/xkb_handles.h"
#include "softkeys/vhidev.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// What the US keymap puts at level 1 of each keyboard usage the key function picker offers
// (X key codes are the Linux key + 8).
struct UsageSymbol {
    // A keyboard usage number, as LinuxKeyOfKeyboardUsage takes it.
    int usage;
    // The keysym name xkbcommon gives for the usage's key at level 1 of the US layout.
    std::string keysym;
};

// The rows are built in usage order: letters, digits, function keys, then a table of the remaining
// keys.
std::vector<UsageSymbol> PickerUsages() {
    std::vector<UsageSymbol> usages;
    // Usages 4 to 29 are a to z, so usage 4 gives "a" and usage 29 gives "z".
    for (int i = 0; i < 26; ++i) {
        usages.push_back({4 + i, std::string(1, static_cast<char>('a' + i))});
    }
    for (int i = 0; i < 10; ++i) {
        // Usages 30 to 39 follow the top row of the keyboard, so 0 comes last at usage 39.
        usages.push_back({30 + i, std::string(1, "1234567890"[i])});
    }
    for (int i = 0; i < 12; ++i) {
        // Usages 58 to 69 are F1 to F12.
        usages.push_back({58 + i, "F" + std::to_string(i + 1)});
    }
    // Usages 49 and 50 both expect backslash because they share one key; the test below maps usage
    // 50 back to 49.
    const UsageSymbol others[] = {
        {40, "Return"},       {41, "Escape"},      {42, "BackSpace"},   {43, "Tab"},
        {44, "space"},        {45, "minus"},       {46, "equal"},       {47, "bracketleft"},
        {48, "bracketright"}, {49, "backslash"},   {50, "backslash"},   {51, "semicolon"},
        {52, "apostrophe"},   {53, "grave"},       {54, "comma"},       {55, "period"},
        {56, "slash"},        {57, "Caps_Lock"},   {70, "Print"},       {71, "Scroll_Lock"},
        {72, "Pause"},        {73, "Insert"},      {74, "Home"},        {75, "Prior"},
        {76, "Delete"},       {77, "End"},         {78, "Next"},        {79, "Right"},
        {80, "Left"},         {81, "Down"},        {82, "Up"},          {83, "Num_Lock"},
        {84, "KP_Divide"},    {85, "KP_Multiply"}, {86, "KP_Subtract"}, {87, "KP_Add"},
        {88, "KP_Enter"},     {89, "KP_End"},      {90, "KP_Down"},     {91, "KP_Next"},
        {92, "KP_Left"},      {93, "KP_Begin"},    {94, "KP_Right"},    {95, "KP_Home"},
        {96, "KP_Up"},        {97, "KP_Prior"},    {98, "KP_Insert"},   {99, "KP_Delete"},
        {101, "Menu"},        {224, "Control_L"},  {225, "Shift_L"},    {226, "Alt_L"},
        {227, "Super_L"},     {228, "Control_R"},  {229, "Shift_R"},    {230, "Alt_R"},
        {231, "Super_R"},
    };
    usages.insert(usages.end(), std::begin(others), std::end(others));
    return usages;
}

// Returns an empty string unless the key has exactly one symbol at layout 0, level 0. The X key
// code is the Linux key plus 8, so KEY_A (30) is looked up as 38.
std::string KeysymName(xkb_keymap* keymap, int linuxKey) {
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, static_cast<xkb_keycode_t>(linuxKey + 8), 0, 0,
                                         &syms) != 1) {
        return "";
    }
    // The buffer starts zeroed, so the name is terminated even if xkb_keysym_get_name writes
    // nothing.
    char name[64] = {};
    xkb_keysym_get_name(syms[0], name, sizeof name);
    return name;
}

// Compiles the system's US keymap with xkbcommon. Every usage must give a nonzero Linux key whose
// keysym is the one in the table, and that key must map back to the same usage.
TEST(LinuxKeyCodesTest, EveryPickerKeyTypesWhatItsUsageNames) {
    const XkbContextPtr context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    ASSERT_TRUE(context);
    xkb_rule_names names{};
    names.layout = "us";
    const XkbKeymapPtr keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    ASSERT_TRUE(keymap);
    for (const UsageSymbol& entry : PickerUsages()) {
        // The usage is named in any failure, so a failing row can be found.
        SCOPED_TRACE(entry.usage);
        const int key = LinuxKeyOfKeyboardUsage(entry.usage);
        ASSERT_NE(key, 0);
        EXPECT_EQ(KeysymName(keymap.get(), key), entry.keysym);
        // A physical key is known by its usage again (the non-US # key sits on \).
        EXPECT_EQ(KeyCodeOfLinuxKey(key), entry.usage == 50 ? 49 : entry.usage);
    }
}

// Each event of fixed shortcuts 1 to 15 must have a Linux key. Each media function must have its
// own key: the set's size equals the number of functions, so no two of them share a key.
TEST(LinuxKeyCodesTest, WindowsFunctionsAndMediaFunctionsHaveTheirKeys) {
    for (int number = 1; number <= 15; ++number) {
        for (const ShortcutKeyEvent& event : FixedShortcutEvents(number)) {
            EXPECT_NE(LinuxKeyOfKeyboardUsage(event.usage), 0) << number;
        }
    }
    std::set<int> keys;
    for (const MediaFunction& media : MediaFunctions()) {
        const int key = LinuxKeyOfConsumerUsage(media.consumerUsage);
        EXPECT_NE(key, 0) << media.code;
        keys.insert(key);
        // A media key of the keyboard is known as its media function.
        EXPECT_EQ(KeyCodeOfLinuxKey(key), media.code);
    }
    EXPECT_EQ(keys.size(), MediaFunctions().size());
    // The test pins consumer usage 0xCD to KEY_PLAYPAUSE.
    EXPECT_EQ(LinuxKeyOfConsumerUsage(0xCD), KEY_PLAYPAUSE);
    EXPECT_EQ(KeyCodeOfLinuxKey(KEY_CONFIG), 232);  // a real keyboard's media player key
    // Mouse bits 0 to 4 map to the five buttons in this order, and bit 5 maps to no button (0).
    EXPECT_THAT(std::vector<int>({LinuxButtonOfMouseBit(0), LinuxButtonOfMouseBit(1),
                                  LinuxButtonOfMouseBit(2), LinuxButtonOfMouseBit(3),
                                  LinuxButtonOfMouseBit(4), LinuxButtonOfMouseBit(5)}),
                ElementsAre(BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA, 0));
    // KEY_FN has no usage, and neither -1 nor KEY_CNT (one past the largest key code) does, so all
    // of them give 0.
    EXPECT_EQ(KeyCodeOfLinuxKey(KEY_FN), 0);
    EXPECT_EQ(KeyCodeOfLinuxKey(-1), 0);
    EXPECT_EQ(KeyCodeOfLinuxKey(KEY_CNT), 0);
}

// Builds a virtual-device report. Byte 0 is the report id, byte 1 is the sub-report, the data
// starts at byte 2, and every other byte stays zero.
std::array<std::uint8_t, kVirtualReportSize> Report(std::uint8_t subReport,
                                                    std::initializer_list<std::uint8_t> data) {
    std::array<std::uint8_t, kVirtualReportSize> report{};
    report[0] = kVirtualReportId;
    report[1] = subReport;
    std::copy(data.begin(), data.end(), report.begin() + 2);
    return report;
}

// A key event with the given code and value (1 pressed, 0 released).
InputEvent Key(int code, int value) {
    return {EV_KEY, static_cast<std::uint16_t>(code), value};
}

// One decoder takes all the steps in turn, so each step is judged against the report before it. A
// report that changes nothing gives no events. A report that changes something gives one key event
// for each change and then one SYN_REPORT.
TEST(UinputReportDecoderTest, EachChangeOfAReportIsOneKeyEvent) {
    UinputReportDecoder decoder;
    constexpr InputEvent syn{EV_SYN, SYN_REPORT, 0};
    struct Step {
        std::array<std::uint8_t, kVirtualReportSize> report;
        std::vector<InputEvent> events;
    };
    // The keyboard data is a bitmap with usage n at bit n%8 of byte n/8. Usage 4 (A) is bit 4 of
    // byte 0, which is 0x10.
    auto ctrlAndA = Report(kKeyboardSubReport, {0x10});
    // Usage 224 (left Ctrl) is bit 0 of data byte 224/8 = 28.
    ctrlAndA[2 + 28] = 0x01;
    auto ctrl = Report(kKeyboardSubReport, {});
    ctrl[2 + 28] = 0x01;
    const Step steps[] = {
        {ctrlAndA, {Key(KEY_A, 1), Key(KEY_LEFTCTRL, 1), syn}},
        {ctrlAndA, {}},
        {ctrl, {Key(KEY_A, 0), syn}},
        {Report(kKeyboardSubReport, {0x0F}), {Key(KEY_LEFTCTRL, 0), syn}},  // usages 0-3: no key
        {Report(kConsumerSubReport, {0xCD, 0x00}), {Key(KEY_PLAYPAUSE, 1), syn}},
        {Report(kConsumerSubReport, {0xE9, 0x00}),
         {Key(KEY_PLAYPAUSE, 0), Key(KEY_VOLUMEUP, 1), syn}},
        {Report(kConsumerSubReport, {}), {Key(KEY_VOLUMEUP, 0), syn}},
        {Report(kMouseSubReport, {0x02}), {Key(BTN_RIGHT, 1), syn}},
        {Report(kFourthSubReport, {0xFF}), {}},
        {[] {
             // The sub-report is a keyboard one, but report id 4 is not the virtual device's id,
             // so the decoder ignores the whole report.
             auto other = Report(kKeyboardSubReport, {0x10});
             other[0] = 4;
             return other;
         }(),
         {}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        std::vector<InputEvent> events;
        decoder.Decode(steps[i].report, events);
        EXPECT_EQ(events, steps[i].events);
    }
    // Reset forgets that the right button was held, so an empty mouse report afterwards releases
    // nothing.
    decoder.Reset();
    std::vector<InputEvent> events;
    decoder.Decode(Report(kMouseSubReport, {}), events);
    EXPECT_THAT(events, IsEmpty());
}

}  // namespace
