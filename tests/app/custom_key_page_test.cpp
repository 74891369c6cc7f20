// The custom key page end to end against simulated keyboards of both report families: keys
// remapped through the picker, disabled and restored through the key menu, given macros and
// shortcuts through the custom key dialog, and the refusals.
#include <functional>
#include <thread>

#include "app/key_page_fixture.h"
#include "keys/key_functions.h"

namespace mainwindow {
namespace {

constexpr int kKeyA = 0x04;
constexpr int kKeyB = 0x05;
constexpr int kFn = 175;

// What a keyboard of one report family holds for a key.
struct FamilyCase {
    const char* name;
    std::function<SimulatedKeyboardIdentity()> identity;
    // The keyboard holds key A remapped to `usage` (0: its own function).
    std::function<bool(const SimulatedKeyboardState&, int position, int usage)> remapped;
};

const FamilyCase kFamilies[] = {
    {"first family", [] { return SimulatedK102(); },
     [](const SimulatedKeyboardState& state, int position, int usage) {
         const KeyTableEntry entry = state.KeyAt(position);
         return usage == 0
                    ? entry.kind == 0
                    : entry == KeyTableEntry{static_cast<std::uint8_t>(usage), KeyTableEntry::kKey};
     }},
    {"second family", [] { return SimulatedK201(0); },
     [](const SimulatedKeyboardState& state, int, int usage) {
         for (const auto& [slot, function] : state.functionSlots) {
             if (function.keyCode == kKeyA) {
                 return usage != 0 && function.usage == usage;
             }
         }
         return usage == 0;
     }},
};

class PickerTest : public KeyPageTest {
protected:
    void RemapThroughThePicker(const FamilyCase& family) {
        OpenKeyPage(family.identity());
        const int position = window->Layouts().Model()->positions.PositionOf(kKeyA);
        ClickKey(kKeyA);
        ClickPicker(kKeyB);
        ASSERT_TRUE(Settle());

        const KeyAssignment stored = Stored(kKeyA);
        EXPECT_EQ(stored.macro_type, kKeyFunctionType);
        EXPECT_EQ(stored.macro_value, kKeyB);
        EXPECT_EQ(stored.macro_value2, 0);
        EXPECT_EQ(stored.macro_desc, L"B");
        EXPECT_TRUE(family.remapped(simulated->State(), position, kKeyB));
        EXPECT_EQ(keys->Applied().back(), window->CurrentProfile());
        // The key is marked, and the picker marks B.
        EXPECT_EQ(Picture()->GetCheckItemCount(), 1);
        EXPECT_EQ(Picker()->GetItemData(Picker()->GetMarkedItem()), kKeyB);

        // Selecting another key clears the mark; selecting A again marks B once more.
        ClickKey(0x29);
        EXPECT_EQ(Picker()->GetMarkedItem(), -1);
        ClickKey(kKeyA);
        EXPECT_EQ(Picker()->GetItemData(Picker()->GetMarkedItem()), kKeyB);
    }
};

TEST_F(PickerTest, APickerEntryRemapsTheKeyOfAFirstFamilyKeyboard) {
    RemapThroughThePicker(kFamilies[0]);
}

TEST_F(PickerTest, APickerEntryRemapsTheKeyOfASecondFamilyKeyboard) {
    RemapThroughThePicker(kFamilies[1]);
}

TEST_F(KeyPageTest, TheKeyMenuDisablesAndRestoresAKey) {
    OpenKeyPage(SimulatedK102());
    const int position = window->Layouts().Model()->positions.PositionOf(kKeyA);
    {
        ModalClicker menu(L"Menu Window", {MenuRow(kDisableRow)});
        ClickKey(kKeyA, LumoUI::MouseButton::kRight);
        ASSERT_TRUE(menu.Join());
    }
    LumoUI::HeadlessBackend::Pump();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stored(kKeyA).macro_type, kDisabledFunctionType);
    EXPECT_EQ(Stored(kKeyA).macro_desc, Language(202));
    EXPECT_EQ(simulated->State().KeyAt(position), (KeyTableEntry{0, KeyTableEntry::kKey}));
    EXPECT_EQ(Picture()->GetCheckItemCount(), 1);

    {
        ModalClicker menu(L"Menu Window", {MenuRow(kRestoreRow)});
        ClickKey(kKeyA, LumoUI::MouseButton::kRight);
        ASSERT_TRUE(menu.Join());
    }
    LumoUI::HeadlessBackend::Pump();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stored(kKeyA).key_id, 0) << "the row is gone";
    EXPECT_EQ(simulated->State().KeyAt(position).kind, 0);
    EXPECT_EQ(Picture()->GetCheckItemCount(), 0);
    EXPECT_EQ(Picture()->GetSelectItem(), -1);
    // The current key stays A: the picker assigns to it again.
    ClickPicker(kKeyB);
    EXPECT_EQ(Stored(kKeyA).macro_value, kKeyB);
}

TEST_F(KeyPageTest, TheCustomKeyDialogAssignsAMacroAndAShortcut) {
    OpenKeyPage(SimulatedK201(0));
    const int macro = database.InsertMacro(L"Macro 2");
    ASSERT_GT(macro, 0);
    ASSERT_TRUE(database.ReplaceMacroEvents(
        macro, {{0, macro, 2, 0, L"C", 0x43, 10}, {0, macro, 3, 1, L"C", 0x43, 10}}));
    LumoUI::HeadlessBackend::Pump();

    const struct {
        int key;
        int row;
        int type;
        int value;
        CString desc;
    } cases[] = {{kKeyA, kMacroRow, kMacroFunctionType, macro, Language(331) + L" 2"},
                 {kKeyB, kShortcutRow, kShortcutFunctionType, 1, Language(701)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ModalClicker menu(L"Menu Window", {MenuRow(c.row)});
        ModalClicker dialog(L"CustomKeyDlg", {kDialogApply});
        ClickKey(c.key, LumoUI::MouseButton::kRight);
        ASSERT_TRUE(menu.Join());
        LumoUI::HeadlessBackend::Pump();
        ASSERT_TRUE(dialog.Join());
        ASSERT_TRUE(Settle());
        const KeyAssignment stored = Stored(c.key);
        EXPECT_EQ(stored.macro_type, c.type);
        EXPECT_EQ(stored.macro_value, c.value);
        EXPECT_EQ(stored.macro_desc, c.desc);
    }
    const SimulatedKeyboardState state = simulated->State();
    bool macroSlot = false;
    for (const auto& [slot, content] : state.macroSlots) {
        macroSlot = macroSlot || content.keyCode == kKeyA;
    }
    EXPECT_TRUE(macroSlot) << "the macro is in a slot of the keyboard";
    EXPECT_EQ(Picture()->GetCheckItemCount(), 2);
}

TEST_F(KeyPageTest, RefusedAssignmentsStoreNothing) {
    OpenKeyPage(SimulatedK201(0));
    const int profile = window->CurrentProfile();
    // The Fn key cannot be selected; the picker then has no key.
    EXPECT_EQ(AnswerMessage([&] { ClickKey(kFn); }), Language(365));
    EXPECT_EQ(AnswerMessage([&] { ClickPicker(kKeyB); }), Language(365));
    // A key the keyboard does not have (one of another layout) is refused.
    keyPage->Keys()->SetCurrentKey(0xE8);
    EXPECT_EQ(AnswerMessage([&] { ClickPicker(kKeyB); }), Language(365));
    std::vector<KeyAssignment> none;
    EXPECT_EQ(database.ListKeyAssignments(profile, 0, none), 0);

    // 63 counted assignments: one more from the picker, then the limit.
    int filled = 0;
    for (const int key : KeyCodes()) {
        if (filled == 63) {
            break;
        }
        if (key == kKeyA || key == kKeyB || key == kFn) {
            continue;
        }
        KeyAssignment record;
        record.profile = profile;
        record.key_code = key;
        record.macro_type = kKeyFunctionType;
        record.macro_value = kKeyB;
        ASSERT_GT(database.SaveKeyAssignment(record), 0);
        ++filled;
    }
    ClickKey(kKeyA);
    ClickPicker(kKeyB);
    EXPECT_EQ(Stored(kKeyA).macro_value, kKeyB);
    // Also the key already assigned is refused now.
    EXPECT_EQ(AnswerMessage([&] { ClickPicker(0x06); }), Language(371));
    EXPECT_EQ(Stored(kKeyA).macro_value, kKeyB);
    // Disabling stores first and tells afterwards.
    ClickKey(kKeyB);
    EXPECT_EQ(AnswerMessage([&] {
                  ModalClicker menu(L"Menu Window", {MenuRow(kDisableRow)});
                  ClickKey(kKeyB, LumoUI::MouseButton::kRight);
                  menu.Join();
                  LumoUI::HeadlessBackend::Pump();
              }),
              Language(371));
    EXPECT_EQ(Stored(kKeyB).macro_type, kDisabledFunctionType);
}

}  // namespace
}  // namespace mainwindow
