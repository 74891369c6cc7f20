// The macro page end to end on the composed main window with simulated keyboards: macros
// added, copied, pasted, renamed and deleted through the list and its buttons; recording with
// keys typed through the keyboard hook in virtual time, in the three delay modes; the events
// edited and stored; a recorded macro assigned to a key reaching the keyboard of either report
// family; exchange files through the page; and the input the page refuses or corrects.
#include <gmock/gmock.h>

#include <filesystem>
#include <tuple>

#include "app/key_page_fixture.h"
#include "keys/key_functions.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/controls/c_record_list.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/core/notifications.h"
#include "macros/macro_limits.h"

namespace mainwindow {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr int kKeyA = 0x04;
constexpr UINT kVkA = 'A';
constexpr UINT kVkB = 'B';
constexpr UINT kVkShift = 0xA0;

// What a stored event says, without its ids.
struct Step {
    int type;
    int value;
    int delay;

    bool operator==(const Step&) const = default;
};
void PrintTo(const Step& s, std::ostream* os) {
    *os << "{" << s.type << ", " << s.value << ", " << s.delay << "}";
}

class MacroPageTest : public KeyPageTest {
protected:
    void OpenMacroPage(SimulatedKeyboardIdentity identity = SimulatedK201(0)) {
        OpenKeyPage(std::move(identity));
        window->SelectTab(2);
        LumoUI::HeadlessBackend::Pump();
    }

    MacroPage* Page() { return macroPage; }
    LumoUI::DListBox* Macros() {
        return dynamic_cast<LumoUI::DListBox*>(window->GetControl(kMacroListId));
    }
    LumoUI::CRecordList* Events() {
        return dynamic_cast<LumoUI::CRecordList*>(window->GetControl(kMacroEventListId));
    }
    template <typename T>
    T* Control(UINT id) {
        return dynamic_cast<T*>(window->GetControl(id));
    }
    bool Enabled(UINT id) {
        LumoUI::MControl* control = window->GetControl(id);
        return control != nullptr && control->IsEnabled() != 0;
    }
    void ClickControl(UINT id, LumoUI::MouseButton button = LumoUI::MouseButton::kLeft) {
        LumoUI::MControl* control = window->GetControl(id);
        ASSERT_NE(control, nullptr) << id;
        ClickAt(control->GetRect().CenterPoint(), button);
        // What the click queued has been written: the window takes clicks again.
        ASSERT_TRUE(Settle());
    }
    void ClickMacro(int row, LumoUI::MouseButton button = LumoUI::MouseButton::kLeft) {
        ClickAt(CPoint(200, 80 + LumoUI::DListBox::kDefaultRowHeight * row + 16), button);
    }
    void ClickEvent(int row) {
        ClickAt(CPoint(800, 110 + LumoUI::CRecordList::kDefaultRowHeight * row + 20));
    }
    // Types `text` into an edit field and ends the editing there, as a user leaving it does.
    void Enter(UINT id, const wchar_t* text) {
        auto* edit = Control<LumoUI::MEdit>(id);
        ASSERT_NE(edit, nullptr);
        edit->SetEditText(text);
        window->OnMessage(id, MN_EDITEND, 0, 0);
        LumoUI::HeadlessBackend::Pump();
    }
    CString EditText(UINT id) { return Control<LumoUI::MEdit>(id)->GetEditText(); }
    bool Checked(UINT id) { return Control<LumoUI::CRadioButton>(id)->GetCheck() != 0; }

    std::vector<CString> Rows() {
        std::vector<CString> rows;
        for (int i = 0; i < Macros()->GetItemCount(); ++i) {
            rows.push_back(Macros()->GetItemText(i));
        }
        return rows;
    }
    std::vector<Step> Stored(int macro) {
        std::vector<MacroEvent> events;
        database.ListMacroEvents(macro, events);
        std::vector<Step> steps;
        for (const MacroEvent& e : events) {
            steps.push_back({e.type, e.value, e.delay_time});
        }
        return steps;
    }
    std::vector<Step> Shown() {
        std::vector<Step> steps;
        for (const LumoUI::RecordItem* row : Events()->GetRecordItems()) {
            steps.push_back({row->type, row->code, row->delay});
        }
        return steps;
    }
    int SelectedMacro() { return static_cast<int>(Macros()->GetCurData()); }

    // A key typed while recording: down, `held` ms, up, `after` ms before what comes next.
    void Type(UINT vk, UINT scan, int held, int after) {
        display->KeyDown(vk, scan);
        display->AdvanceTime(held);
        display->KeyUp(vk, scan);
        display->AdvanceTime(after);
    }
    // Records A (held 120 ms) and B (held 40 ms), 300 ms apart.
    void RecordAB() {
        ClickControl(kRecordButtonId);
        ASSERT_TRUE(Page()->Editor()->IsRecording());
        Type(kVkA, 30, 120, 300);
        Type(kVkB, 48, 40, 0);
        ClickControl(kStopButtonId);
        ASSERT_FALSE(Page()->Editor()->IsRecording());
    }

    MacroPage* macroPage = nullptr;

    // The composed window as the program makes it, keeping the macro page.
    void OpenKeyPage(SimulatedKeyboardIdentity identity) {
        simulated = backend->AddKeyboard(std::move(identity));
        window = std::make_unique<KeyboardDlg>(Environment());
        auto keys = std::make_unique<CustomKeyPage>();
        keyPage = keys.get();
        window->AddPage(std::move(keys));
        window->AddPage(std::make_unique<LightPage>());
        window->AddPage(std::make_unique<SettingsPage>());
        auto macros = std::make_unique<MacroPage>();
        macroPage = macros.get();
        window->AddPage(std::move(macros));
        ASSERT_NE(window->CreateMainWindow(), nullptr);
        ASSERT_TRUE(Settle());
    }
};

TEST_F(MacroPageTest, NewMacrosAreNumberedSelectedAndEdited) {
    OpenMacroPage();
    EXPECT_EQ(Macros()->GetItemCount(), 0);
    EXPECT_FALSE(Enabled(kRecordButtonId));
    EXPECT_FALSE(Enabled(kMacroEventListId));

    ClickControl(kNewMacroId);
    ClickControl(kNewMacroId);
    EXPECT_THAT(Rows(), ElementsAre(Language(331) + L" 1", Language(331) + L" 2"));
    EXPECT_EQ(Macros()->GetCurSel(), 1);
    EXPECT_TRUE(Enabled(kRecordButtonId));
    EXPECT_EQ(EditText(kPlayCountId), L"1");
    EXPECT_TRUE(Checked(kRecordedDelaysId));
    EXPECT_FALSE(Enabled(kFixedDelayId));

    // Play counts and fixed delays out of range are corrected where they were typed.
    const int macro = SelectedMacro();
    const struct {
        const wchar_t* typed;
        int stored;
        const wchar_t* shown;
    } counts[] = {{L"0", 1, L"1"}, {L"150", 99, L"99"}, {L"", 1, L"1"}, {L"7", 7, L"7"}};
    for (const auto& c : counts) {
        Enter(kPlayCountId, c.typed);
        MacroRecord record;
        ASSERT_TRUE(database.GetMacro(macro, record));
        EXPECT_EQ(record.play_times, c.stored) << c.typed;
        EXPECT_EQ(EditText(kPlayCountId), c.shown);
    }
    // Choosing a delay option stores nothing; the next loop click stores it with the delay,
    // held to 31,000 ms.
    ClickControl(kFixedDelayOptionId);
    EXPECT_TRUE(Enabled(kFixedDelayId));
    Control<LumoUI::MEdit>(kFixedDelayId)->SetEditText(L"99999");
    MacroRecord record;
    database.GetMacro(macro, record);
    EXPECT_EQ(record.delay_type, kDelayRecorded);
    ClickControl(kLoopHeldId);
    database.GetMacro(macro, record);
    EXPECT_EQ(record.delay_type, kDelayFixed);
    EXPECT_EQ(record.delay_time, kMaxMacroDelayMs);
    EXPECT_EQ(record.loop_type, kLoopWhileHeld);
    EXPECT_EQ(record.play_times, 7);
    EXPECT_EQ(EditText(kFixedDelayId), L"31000");

    // Another macro shows its own options; back again shows these.
    ClickMacro(0);
    EXPECT_TRUE(Checked(kRecordedDelaysId));
    EXPECT_TRUE(Checked(kLoopCountId));
    ClickMacro(1);
    EXPECT_TRUE(Checked(kFixedDelayOptionId));
    EXPECT_TRUE(Checked(kLoopHeldId));
    EXPECT_EQ(EditText(kFixedDelayId), L"31000");
}

TEST_F(MacroPageTest, RecordingTakesKeysWithTheirDelaysInEachMode) {
    OpenMacroPage();
    ClickControl(kNewMacroId);
    const int macro = SelectedMacro();

    // Recorded delays: the time after each event belongs to it; the last waits 0.
    ClickControl(kRecordButtonId);
    EXPECT_FALSE(Enabled(kMacroListId));
    EXPECT_FALSE(Enabled(KeyboardDlg::kTabBarId));
    EXPECT_TRUE(Visible(kStopButtonId));
    EXPECT_FALSE(Visible(kRecordButtonId));
    Type(kVkShift, 42, 50, 0);
    display->KeyDown(kVkA, 30);
    display->AdvanceTime(30);
    display->KeyDown(kVkA, 30);  // auto-repeat: not recorded
    display->AdvanceTime(90);
    display->KeyUp(kVkA, 30);
    ClickControl(kStopButtonId);
    EXPECT_TRUE(Enabled(kMacroListId));
    EXPECT_TRUE(Enabled(KeyboardDlg::kTabBarId));
    EXPECT_FALSE(Visible(kStopButtonId));
    EXPECT_THAT(Stored(macro), ElementsAre(Step{2, 0xA0, 50}, Step{3, 0xA0, 0}, Step{2, 'A', 120},
                                           Step{3, 'A', 0}));
    EXPECT_EQ(Events()->GetItemCount(), 4);

    // No delays, appended: nothing changes the delays, not even the last old event's.
    ClickControl(kNoDelaysId);
    ClickControl(kRecordButtonId);
    EXPECT_TRUE(Page()->Editor()->IsRecording());
    EXPECT_TRUE(Visible(kStopButtonId));
    Type(kVkB, 48, 70, 0);
    EXPECT_EQ(Events()->GetItemCount(), 6);
    ClickControl(kStopButtonId);
    EXPECT_FALSE(Page()->Editor()->IsRecording());
    EXPECT_THAT(Stored(macro), ElementsAre(Step{2, 0xA0, 50}, Step{3, 0xA0, 0}, Step{2, 'A', 120},
                                           Step{3, 'A', 0}, Step{2, 'B', 0}, Step{3, 'B', 0}));

    // A fixed delay of 50: the last old event and every new one but the last get 50.
    ClickControl(kFixedDelayOptionId);
    Control<LumoUI::MEdit>(kFixedDelayId)->SetEditText(L"50");
    ClickControl(kRecordButtonId);
    Type(kVkA, 30, 500, 0);
    ClickControl(kStopButtonId);
    const std::vector<Step> stored = Stored(macro);
    ASSERT_EQ(stored.size(), 8u);
    EXPECT_EQ(stored[5], (Step{3, 'B', 50}));
    EXPECT_EQ(stored[6], (Step{2, 'A', 50}));
    EXPECT_EQ(stored[7], (Step{3, 'A', 0}));
    MacroRecord record;
    database.GetMacro(macro, record);
    EXPECT_EQ(record.delay_type, kDelayFixed);
    EXPECT_EQ(record.delay_time, 50);

    // A pause of 40 s is held to 31 s.
    ClickControl(kRecordedDelaysId);
    ClickControl(kRecordButtonId);
    Type(kVkB, 48, 40000, 0);
    ClickControl(kStopButtonId);
    EXPECT_EQ(Stored(macro)[8], (Step{2, 'B', kMaxMacroDelayMs}));
}

TEST_F(MacroPageTest, RecordingStopsAndKeepsItsKeysWhenTheKeyboardIsTakenAway) {
    OpenMacroPage();
    ClickControl(kNewMacroId);
    const int macro = SelectedMacro();
    ClickControl(kRecordButtonId);
    Type(kVkA, 30, 80, 0);
    display->LoseKeyboardGrab();
    LumoUI::HeadlessBackend::Pump();
    EXPECT_FALSE(Page()->Editor()->IsRecording());
    EXPECT_TRUE(Enabled(KeyboardDlg::kTabBarId));
    EXPECT_TRUE(Enabled(kMacroListId));
    EXPECT_TRUE(Visible(kRecordButtonId));
    EXPECT_THAT(Stored(macro), ElementsAre(Step{2, 'A', 80}, Step{3, 'A', 0}));
    // Keys typed afterwards are no longer taken.
    Type(kVkB, 48, 10, 0);
    EXPECT_EQ(Stored(macro).size(), 2u);

    // Hiding the window ends a recording as well.
    ClickControl(kRecordButtonId);
    Type(kVkB, 48, 10, 0);
    window->ShowWindow(SW_HIDE);
    LumoUI::HeadlessBackend::Pump();
    EXPECT_FALSE(Page()->Editor()->IsRecording());
    EXPECT_EQ(Stored(macro).size(), 4u);
}

TEST_F(MacroPageTest, EventsAreMovedDeletedInsertedAndTheirDelaysEdited) {
    OpenMacroPage();
    ClickControl(kNewMacroId);
    const int macro = SelectedMacro();
    RecordAB();
    ASSERT_THAT(Stored(macro), ElementsAre(Step{2, 'A', 120}, Step{3, 'A', 300}, Step{2, 'B', 40},
                                           Step{3, 'B', 0}));

    // Up on the first row and down on the last store the list unchanged.
    ClickEvent(0);
    ClickControl(kEventUpId);
    EXPECT_EQ(Events()->GetCurSel(), 0);
    ClickEvent(1);
    ClickControl(kEventDownId);
    EXPECT_EQ(Events()->GetCurSel(), 2);
    EXPECT_THAT(Stored(macro), ElementsAre(Step{2, 'A', 120}, Step{2, 'B', 40}, Step{3, 'A', 300},
                                           Step{3, 'B', 0}));
    ClickControl(kEventDeleteId);
    EXPECT_THAT(Stored(macro), ElementsAre(Step{2, 'A', 120}, Step{2, 'B', 40}, Step{3, 'B', 0}));
    EXPECT_EQ(Events()->GetCurSel(), 2);

    // A delay edited in place, beyond the range: held to 31,000 ms and stored.
    Events()->SetCurSel(0);
    Events()->ShowEdit();
    for (int i = 0; i < 5; ++i) {
        display->PressKey(0x08);  // backspace
    }
    display->TypeText(L"45000");
    LumoUI::HeadlessBackend::Pump();
    ASSERT_EQ(Events()->GetEditItem(), 0);
    EXPECT_EQ(Events()->GetEditor()->GetEditText(), L"45000");
    Events()->HideEdit(1);
    LumoUI::HeadlessBackend::Pump();
    EXPECT_EQ(Stored(macro)[0], (Step{2, 'A', kMaxMacroDelayMs}));

    // The entry: a key captured in its field goes in after the selected event, pressed and
    // released; a delay goes to the event before the place.
    Events()->SetCurSel(0);
    Control<LumoUI::MComboBox>(kEntryPlaceId)->SetCurSel(1);
    ClickControl(kEntryKeyFieldId);
    display->KeyDown('C', 46);
    display->KeyUp('C', 46);
    LumoUI::HeadlessBackend::Pump();
    EXPECT_EQ(EditText(kEntryKeyFieldId), L"C");
    EXPECT_EQ(Page()->Editor()->CapturedKey(), 'C');
    ClickControl(kEntryInsertId);
    EXPECT_THAT(Stored(macro), ElementsAre(Step{2, 'A', kMaxMacroDelayMs}, Step{2, 'C', 10},
                                           Step{3, 'C', 10}, Step{2, 'B', 40}, Step{3, 'B', 0}));
    ClickControl(kEntryDelayId);
    EXPECT_TRUE(Visible(kEntryDelayFieldId));
    EXPECT_FALSE(Visible(kEntryKeyFieldId));
    Control<LumoUI::MEdit>(kEntryDelayFieldId)->SetEditText(L"250");
    Events()->SetCurSel(4);
    Control<LumoUI::MComboBox>(kEntryPlaceId)->SetCurSel(0);
    ClickControl(kEntryInsertId);
    EXPECT_EQ(Stored(macro)[3], (Step{2, 'B', 250}));
}

TEST_F(MacroPageTest, CopiesArePastedUnderNumberedNamesUntilAnotherMacroIsChosen) {
    OpenMacroPage();
    ClickControl(kNewMacroId);
    const int original = SelectedMacro();
    RecordAB();
    ClickControl(kLoopToggleId);

    ClickControl(kCopyMacroId);
    const CString base = Language(331) + L" 1";
    EXPECT_THAT(Rows(), ElementsAre(base, base + L" - 1"));
    EXPECT_EQ(Macros()->GetCurSel(), 0) << "the copy is not selected";
    {
        ModalClicker menu(L"Menu Window", {MenuRow(0)});
        ClickMacro(0, LumoUI::MouseButton::kRight);
        ASSERT_TRUE(menu.Join());
    }
    LumoUI::HeadlessBackend::Pump();
    EXPECT_THAT(Rows(), ElementsAre(base, base + L" - 1", base + L" - 2"));
    const int copy = static_cast<int>(Macros()->GetItemData(2));
    EXPECT_EQ(Stored(copy), Stored(original));
    MacroRecord a, b;
    database.GetMacro(original, a);
    database.GetMacro(copy, b);
    EXPECT_EQ(b.loop_type, kLoopUntilPressedAgain);
    EXPECT_EQ(b.play_times, a.play_times);

    // A right click on another macro shows that one in the editor, where changes go, and
    // still offers the copy.
    {
        ModalClicker menu(L"Menu Window", {MenuRow(0)});
        ClickMacro(1, LumoUI::MouseButton::kRight);
        ASSERT_TRUE(menu.Join());
    }
    LumoUI::HeadlessBackend::Pump();
    EXPECT_EQ(Page()->Editor()->LoadedMacro(), SelectedMacro());
    EXPECT_EQ(SelectedMacro(), static_cast<int>(Macros()->GetItemData(1)));
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(Rows().back(), base + L" - 3");

    // Choosing a macro forgets the copy: no menu comes.
    ClickMacro(1);
    EXPECT_EQ(Page()->Macros()->CopiedMacro(), 0);
    ClickMacro(1, LumoUI::MouseButton::kRight);
    EXPECT_EQ(FindWindowW(nullptr, L"Menu Window"), nullptr);
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(MacroPageTest, RenamesRefuseEmptyAndBannedNamesAndDeletesKeepTheEditor) {
    OpenMacroPage();
    ClickControl(kNewMacroId);
    ClickControl(kNewMacroId);
    ClickMacro(0);
    const int first = SelectedMacro();

    const struct {
        const wchar_t* typed;
        int message;
        CString stored;
    } cases[] = {{L"", 330, Language(331) + L" 1"},
                 {L"wtf keys", 621, Language(331) + L" 1"},
                 {L"Jump", 0, L"Jump"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Macros()->ModifyItemString(0, c.typed);
        const auto finish = [&] { window->OnMessage(kMacroListId, MN_EDITEND, 0, 0); };
        if (c.message != 0) {
            EXPECT_EQ(AnswerMessage(finish), Language(c.message));
        } else {
            finish();
        }
        MacroRecord record;
        database.GetMacro(first, record);
        EXPECT_EQ(record.name, c.stored);
        EXPECT_EQ(Macros()->GetItemText(0), c.stored);
    }

    // Deleting the first macro leaves none selected and the editor enabled.
    ClickControl(kDeleteMacroId);
    EXPECT_THAT(Rows(), ElementsAre(Language(331) + L" 2"));
    EXPECT_EQ(Macros()->GetCurSel(), -1);
    EXPECT_TRUE(Enabled(kRecordButtonId));
    ClickMacro(0);
    ClickControl(kDeleteMacroId);
    EXPECT_EQ(Macros()->GetItemCount(), 0);
    EXPECT_FALSE(Enabled(kRecordButtonId));
}

TEST_F(MacroPageTest, ExchangeFilesGoOutAndComeBackThroughThePage) {
    OpenMacroPage();
    // Without a selected macro (the first deleted), an export asks for one.
    ClickControl(kNewMacroId);
    ClickControl(kNewMacroId);
    ClickMacro(0);
    ClickControl(kDeleteMacroId);
    EXPECT_EQ(AnswerMessage([&] { ClickControl(kExportMacroId); }), Language(540));
    ClickMacro(0);
    const int macro = SelectedMacro();
    RecordAB();
    Enter(kPlayCountId, L"3");

    const std::string path = program.Path() + "/Jump.macro.xml";
    files->Add(ChosenFile(Utf8ToWide(path)));
    ClickControl(kExportMacroId);
    ASSERT_TRUE(std::filesystem::exists(path));
    files->Add(ChosenFile(Utf8ToWide(path)));
    ClickControl(kImportMacroId);
    EXPECT_THAT(Rows(), ElementsAre(Language(331) + L" 2", L"Jump"));
    EXPECT_EQ(Macros()->GetCurSel(), 0) << "the import is not selected";
    const int imported = static_cast<int>(Macros()->GetItemData(1));
    EXPECT_EQ(Stored(imported), Stored(macro));
    MacroRecord record;
    database.GetMacro(imported, record);
    EXPECT_EQ(record.play_times, 3);

    // A file that is no macro file is refused with a message and adds nothing.
    const std::string foreign = program.Path() + "/other.xml";
    program.WriteFile("other.xml", "<?xml version=\"1.0\"?>\r\n<profile/>\r\n");
    files->Add(ChosenFile(Utf8ToWide(foreign)));
    EXPECT_EQ(AnswerMessage([&] { ClickControl(kImportMacroId); }), Language(562));
    EXPECT_EQ(Rows().size(), 2u);
}

// A recorded macro given to key A through the custom key dialog reaches the keyboard with
// its events and delays; editing it afterwards sends the new version.
struct FamilyCase {
    const char* name;
    std::function<SimulatedKeyboardIdentity()> identity;
    // The steps (usage, press, delay) of the macro key A plays, as the keyboard holds them.
    std::function<std::vector<std::tuple<int, bool, int>>(const SimulatedKeyboardState&, int)> held;
};

class MacroKeyboardTest : public MacroPageTest, public testing::WithParamInterface<int> {};

const FamilyCase kFamilies[] = {
    {"first family", [] { return SimulatedK102(); },
     [](const SimulatedKeyboardState& state, int position) {
         std::vector<std::tuple<int, bool, int>> steps;
         const KeyTableEntry entry = state.KeyAt(position);
         if (entry.kind != KeyTableEntry::kMacro || state.macros.count(entry.value) == 0) {
             return steps;
         }
         for (const FirstFamilyMacroEvent& e : state.macros.at(entry.value).Events()) {
             steps.emplace_back(e.usage, e.press, e.delay);
         }
         return steps;
     }},
    {"second family", [] { return SimulatedK201(0); },
     [](const SimulatedKeyboardState& state, int) {
         std::vector<std::tuple<int, bool, int>> steps;
         for (const auto& [slot, content] : state.macroSlots) {
             if (content.keyCode != kKeyA) {
                 continue;
             }
             // The second family carries delays as ranges; the usages and order are exact.
             for (const SecondFamilyMacroEvent& e : content.events) {
                 steps.emplace_back(e.usage, !e.IsRelease(), -1);
             }
         }
         return steps;
     }},
};

TEST_P(MacroKeyboardTest, ARecordedMacroAssignedToAKeyReachesTheKeyboard) {
    const FamilyCase& family = kFamilies[GetParam()];
    SCOPED_TRACE(family.name);
    OpenMacroPage(family.identity());
    ClickControl(kNewMacroId);
    const int macro = SelectedMacro();
    RecordAB();
    // Edited: the release of A goes last.
    ClickEvent(1);
    ClickControl(kEventDownId);
    ClickControl(kEventDownId);
    ASSERT_THAT(Stored(macro), ElementsAre(Step{2, 'A', 120}, Step{2, 'B', 40}, Step{3, 'B', 0},
                                           Step{3, 'A', 300}));

    window->SelectTab(1);
    LumoUI::HeadlessBackend::Pump();
    {
        ModalClicker menu(L"Menu Window", {MenuRow(kMacroRow)});
        ModalClicker dialog(L"CustomKeyDlg", {kDialogApply});
        ClickKey(kKeyA, LumoUI::MouseButton::kRight);
        ASSERT_TRUE(menu.Join());
        LumoUI::HeadlessBackend::Pump();
        ASSERT_TRUE(dialog.Join());
    }
    ASSERT_TRUE(Settle());
    KeyAssignment key = KeyPageTest::Stored(kKeyA);
    ASSERT_EQ(key.macro_type, kMacroFunctionType);
    ASSERT_EQ(key.macro_value, macro);

    const int position = window->Layouts().Model()->positions.PositionOf(kKeyA);
    const bool first = GetParam() == 0;
    using S = std::tuple<int, bool, int>;
    const std::vector<S> expected =
        first ? std::vector<S>{{4, true, 120}, {5, true, 40}, {5, false, 0}, {4, false, 300}}
              : std::vector<S>{{4, true, -1}, {5, true, -1}, {5, false, -1}, {4, false, -1}};
    EXPECT_THAT(family.held(simulated->State(), position), ElementsAreArray(expected));

    // Deleting an event of the assigned macro on the macro page reaches the keyboard too.
    window->SelectTab(2);
    LumoUI::HeadlessBackend::Pump();
    ClickEvent(0);
    ClickControl(kEventDeleteId);
    ClickEvent(0);
    ClickControl(kEventDeleteId);
    ASSERT_TRUE(Settle());
    const std::vector<S> edited = first ? std::vector<S>{{5, false, 0}, {4, false, 300}}
                                        : std::vector<S>{{5, false, -1}, {4, false, -1}};
    EXPECT_THAT(family.held(simulated->State(), position), ElementsAreArray(edited));

    // Deleting the macro gives the key its own function back, on the page and the keyboard.
    ClickMacro(0);
    ClickControl(kDeleteMacroId);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(KeyPageTest::Stored(kKeyA).key_id, 0);
    EXPECT_TRUE(family.held(simulated->State(), position).empty());
    EXPECT_EQ(Picture()->GetCheckItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, MacroKeyboardTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "FirstFamily" : "SecondFamily";
                         });

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// A recording longer than a keyboard's macro room is stored whole; the keyboard gets what its
// download carries (the first family: the first 254 events, ending on a release, as its count
// byte says at most 255).
TEST_F(MacroPageTest, ALongRecordingIsStoredWhole) {
    OpenMacroPage(SimulatedK102());
    ClickControl(kNewMacroId);
    const int macro = SelectedMacro();
    ClickControl(kRecordButtonId);
    for (int i = 0; i < 250; ++i) {
        Type(kVkA, 30, 5, 5);
    }
    ClickControl(kStopButtonId);
    ASSERT_EQ(Stored(macro).size(), 500u);
    EXPECT_EQ(Events()->GetItemCount(), 500);

    KeyAssignment record;
    record.profile = window->CurrentProfile();
    record.key_code = kKeyA;
    record.macro_type = kMacroFunctionType;
    record.macro_value = macro;
    keyPage->Keys()->SetCurrentKey(kKeyA);
    keyPage->Keys()->ApplyAssignment(record);
    ASSERT_TRUE(Settle());
    const SimulatedKeyboardState state = simulated->State();
    const KeyTableEntry entry = state.KeyAt(window->Layouts().Model()->positions.PositionOf(kKeyA));
    ASSERT_EQ(entry.kind, KeyTableEntry::kMacro);
    ASSERT_EQ(state.macros.count(entry.value), 1u);
    EXPECT_EQ(state.macros.at(entry.value).declaredLength, 3 * 255);
    EXPECT_EQ(Stored(macro).size(), 500u);
}

}  // namespace
}  // namespace mainwindow
