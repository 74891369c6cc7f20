// The key code tables, checked against real xkb layouts and the key function picker's buttons
// rather than against copies of themselves, with a few fixed values.
#include "device/protocol/key_code_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "lumoui/controls/key_func_control.h"
#include "os/xkb_keyboard_layout.h"

namespace {

// The codes of the key function picker's buttons: its icon row, then a 104-key keyboard.
const std::set<int>& PickerCodes() {
    static const std::set<int> codes = [] {
        std::set<int> all;
        for (const LumoUI::KeyFuncButton& button : LumoUI::KeyFuncControl::Buttons()) {
            all.insert(button.code);
        }
        return all;
    }();
    return codes;
}

constexpr int kClearKey = 12;          // keypad 5 without Num Lock: no key code
constexpr int kIsoExtraKeyCode = 100;  // the key beside left Shift, not on a 104-key board
constexpr int kRightGuiCode = 231;     // named nowhere in the tables

TEST(KeyCodeTablesTest, FixedValues) {
    const std::pair<int, int> virtualKeys[] = {
        {65, 4},    {90, 29},   {48, 39},   {49, 30},   {123, 69}, {124, 104}, {135, 115},
        {105, 97},  {666, 50},  {226, 100}, {254, 175}, {92, 231}, {137, 137}, {181, 232},
        {182, 249}, {183, 242}, {255, 0},   {16, 0},    {-5, 0},   {1000, 0},
    };
    for (const auto& [virtualKey, code] : virtualKeys) {
        EXPECT_EQ(VirtualKeyToKeyCode(virtualKey), code) << "VK " << virtualKey;
    }
    const std::pair<int, const wchar_t*> names[] = {
        {4, L"A"},   {30, L"1"},    {89, L"1"},     {98, L"0"},     {42, L"backspace"},
        {49, L"\\"}, {72, L"PASE"}, {88, L"Enter"}, {230, L"RALT"}, {175, L"FN"},
        {231, L""},  {50, L""},     {100, L""},     {232, L""},     {-1, L""},
    };
    for (const auto& [code, name] : names) {
        EXPECT_EQ(KeyCodeName(code), name) << "key code " << code;
    }
    // Modifiers need no layout; nothing else has a code without one.
    EXPECT_EQ(VirtualKeyToKeyCodeForLayout(160, nullptr), 225);
    EXPECT_EQ(VirtualKeyToKeyCodeForLayout(65, nullptr), 0);
}

// A key pressed on a real keyboard, recorded by its virtual key, lands on a button of the
// picker; and every button can be reached from some virtual key.
TEST(KeyCodeTablesTest, VirtualKeysOfRealLayoutsReachThePickersButtons) {
    for (const char* name : {"us", "fr", "de"}) {
        SCOPED_TRACE(name);
        const auto layout = XkbKeyboardLayout::Load(name);
        ASSERT_TRUE(layout);
        int keys = 0;
        for (int virtualKey = 1; virtualKey < 256; ++virtualKey) {
            if (layout->ScanCodeOfVirtualKey(virtualKey) == 0 || virtualKey == kClearKey) {
                continue;
            }
            ++keys;
            const int code = VirtualKeyToKeyCode(virtualKey);
            EXPECT_TRUE(PickerCodes().count(code) == 1 || code == kIsoExtraKeyCode)
                << "VK " << virtualKey << " gives " << code;
        }
        EXPECT_GT(keys, 90);
    }
    std::set<int> reached;
    for (int virtualKey = 0; virtualKey < 1024; ++virtualKey) {
        reached.insert(VirtualKeyToKeyCode(virtualKey));
    }
    for (const int code : PickerCodes()) {
        EXPECT_EQ(reached.count(code), 1u) << "no virtual key gives " << code;
    }
}

// Through a layout, a virtual key becomes the code of the physical key that carries it, so the
// same key gives the same code whatever the layout.
TEST(KeyCodeTablesTest, LayoutTableNamesThePhysicalKey) {
    const auto us = XkbKeyboardLayout::Load("us");
    const auto dvorak = XkbKeyboardLayout::Load("us", "dvorak");
    const auto french = XkbKeyboardLayout::Load("fr");
    ASSERT_TRUE(us && dvorak && french);
    int translated = 0;
    for (int scanCode = 1; scanCode < 128; ++scanCode) {
        SCOPED_TRACE(scanCode);
        const int usVirtualKey = us->VirtualKeyOfScanCode(scanCode);
        const int code = VirtualKeyToKeyCodeForLayout(usVirtualKey, us.get());
        EXPECT_EQ(
            VirtualKeyToKeyCodeForLayout(dvorak->VirtualKeyOfScanCode(scanCode), dvorak.get()),
            code);
        if (code == 0) {
            continue;
        }
        // The modifiers map directly; the keys a layout moves are counted.
        translated += code < 224 ? 1 : 0;
        // On the US layout each key carries its own legend, so both tables agree, but for the
        // keypad's '*' (scan code 0x37), which the layout table gives Print Screen's code.
        EXPECT_EQ(code, scanCode == 0x37 ? 70 : VirtualKeyToKeyCode(usVirtualKey));
    }
    // Letters, digits, eleven punctuation keys, Caps Lock, F1 to F12, 0x37 and Scroll Lock.
    EXPECT_EQ(translated, 26 + 10 + 11 + 1 + 12 + 2);
    // AZERTY's W sits where the US Z is.
    EXPECT_EQ(VirtualKeyToKeyCodeForLayout(87, french.get()), 29);
    EXPECT_EQ(VirtualKeyToKeyCode(87), 26);
    // Keys outside the translated set give nothing, even where the direct table has a code.
    for (const int virtualKey : {13, 32, 38, 97, 124, 19}) {
        EXPECT_EQ(VirtualKeyToKeyCodeForLayout(virtualKey, us.get()), 0) << "VK " << virtualKey;
    }
}

// Every keyboard button of the picker has a name, and no two keys share one except the digits,
// which the digit row and the keypad both show.
TEST(KeyCodeTablesTest, NamesAreGivenAndDistinctButForTheKeypadDigits) {
    for (const int code : PickerCodes()) {
        if (code < 232 && code != kRightGuiCode) {
            EXPECT_FALSE(KeyCodeName(code).empty()) << "key code " << code;
        }
    }
    std::map<CString, int> owners;
    for (int code = 0; code < 256; ++code) {
        const CString name = KeyCodeName(code);
        if (name.empty()) {
            continue;
        }
        const auto [place, added] = owners.emplace(name, code);
        if (!added) {
            // The keypad's digits 1 to 9 and 0 (89 to 98) repeat those of the digit row.
            EXPECT_TRUE(code >= 89 && code <= 98 && place->second == code - 59)
                << "key codes " << place->second << " and " << code << " share a name";
        }
    }
}

}  // namespace
