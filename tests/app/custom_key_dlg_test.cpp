// The custom key dialog over the main window: what its function list offers and what applying
// stores.
#include "keys/custom_key_dlg.h"
#include "app/main_window_fixture.h"
#include "lumoui/controls/m_combo_box.h"
#include "storage/macro_record.h"

namespace mainwindow {
namespace {

// These points are clicked through ModalClicker. kApply is the centre of the Apply button's
// rectangle (490, 310, 610, 348), which the mode test below checks: (490+610)/2 = 550 and
// (310+348)/2 = 329.
constexpr CPoint kApply(550, 329);
constexpr CPoint kClose(635, 25);
constexpr CPoint kMessageOk(190, 175);

// This fixture runs the custom key dialog modally and keeps the function choices it offered.
class CustomKeyDlgTest : public MainWindowTest {
protected:
    // Runs the dialog for key A of profile 1 with entry `choice` chosen; its result.
    UINT Run(int mode, int choice, std::function<void()> user) {
        CustomKeyDlg dialog(0x04, 1, mode, database);
        dialog.LoadBKImage(L"bk_prompt.png");
        dialog.SetBackMode(LumoUI::BackModeFrame, 30);
        EXPECT_NE(dialog.Create(Hwnd(), L"CustomKeyDlg", WS_POPUP, 0,
                                CRect(0, 0, CustomKeyDlg::kWidth, CustomKeyDlg::kHeight)),
                  nullptr);
        dialog.CenterWindow();
        choices = dialog.Choices();
        dialog.SelectChoice(choice);
        // The user's clicks run on a second thread because ShowModal blocks this one until the
        // dialog ends. The thread is joined before returning, so the lambda never outlives the
        // call.
        std::thread thread(user);
        // ShowModal returns 1 after Apply and 2 after the close button, as the tests below expect.
        const UINT result = dialog.ShowModal(SW_SHOW);
        thread.join();
        return result;
    }

    std::vector<FunctionChoice> choices;
};

TEST_F(CustomKeyDlgTest, AWindowsFunctionIsStoredWithItsText) {
    Open();
    // Choice 3 is the fourth entry, whose value is 4. That value and text 704 are what must be
    // stored.
    EXPECT_EQ(Run(kWindowsFunctionCategory, 3, [] { ModalClicker(L"CustomKeyDlg", {kApply}); }),
              1u);
    ASSERT_EQ(choices.size(), 15u);
    for (int v = 1; v <= 15; ++v) {
        // The Windows functions are texts 701 to 715, with the values 1 to 15 as their data.
        EXPECT_EQ(choices[static_cast<size_t>(v - 1)], (FunctionChoice{Language(700 + v), v}));
    }
    KeyAssignment stored;
    ASSERT_TRUE(database.GetKeyAssignment(1, 0, 0x04, stored));
    EXPECT_EQ(stored.macro_type, 7);
    EXPECT_EQ(stored.macro_value, 4);
    EXPECT_EQ(stored.macro_desc, Language(704));
}

TEST_F(CustomKeyDlgTest, AMacroIsListedByItsShownNameAndNeedsActions) {
    Open();
    // Macro 1 gets no events, while Macro 2 gets a single key press.
    const int empty = database.InsertMacro(L"Macro 1");
    const int recorded = database.InsertMacro(L"Macro 2");
    MacroEvent press;
    press.macro_id = recorded;
    press.type = 2;
    press.value = 'A';
    ASSERT_GT(database.InsertMacroEvent(press), 0);

    // The empty macro is refused with a message, and the dialog stays until it is closed.
    EXPECT_EQ(Run(kMacroCategory, 0,
                  [] {
                      ModalClicker(L"CustomKeyDlg", {kApply});
                      EXPECT_TRUE(ModalClicker(L"MessageBox", {kMessageOk}).Join());
                      const auto limit =
                          std::chrono::steady_clock::now() + std::chrono::seconds(10);
                      // The close click waits until the message box window is gone. The wait is
                      // capped at ten seconds so a stuck box cannot hang the test.
                      while (FindWindowW(nullptr, L"MessageBox") != nullptr &&
                             std::chrono::steady_clock::now() < limit) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(5));
                      }
                      ModalClicker(L"CustomKeyDlg", {kClose});
                  }),
              2u);
    KeyAssignment stored;
    // After the refusal, key A must not hold a macro assignment, which is type 3.
    EXPECT_FALSE(database.GetKeyAssignment(1, 0, 0x04, stored) && stored.macro_type == 3);

    EXPECT_EQ(Run(kMacroCategory, 1, [] { ModalClicker(L"CustomKeyDlg", {kApply}); }), 1u);
    // Each macro is listed by name, with its id as the item data.
    EXPECT_EQ(choices, (std::vector<FunctionChoice>{{L"Macro 1", empty}, {L"Macro 2", recorded}}));
    ASSERT_TRUE(database.GetKeyAssignment(1, 0, 0x04, stored));
    EXPECT_EQ(stored.macro_type, 3);
    EXPECT_EQ(stored.macro_value, recorded);
    EXPECT_EQ(stored.macro_desc, L"Macro 2");
}

// Both modes show the key, the mode's title and category, and the function list; the key
// field, the modifier boxes and the program browser stay hidden.
TEST_F(CustomKeyDlgTest, EachModeShowsItsTitleAndOnlyTheFunctionList) {
    Open();
    // The macro mode and mode 7 are each checked against their title texts, 206 and 209.
    for (const auto& [mode, title] : {std::pair{kMacroCategory, 206}, std::pair{7, 209}}) {
        SCOPED_TRACE(mode);
        CustomKeyDlg dialog(0x04, 1, mode, database);
        ASSERT_NE(dialog.Create(Hwnd(), L"CustomKeyDlg", WS_POPUP, 0,
                                CRect(0, 0, CustomKeyDlg::kWidth, CustomKeyDlg::kHeight)),
                  nullptr);
        const auto text = [&](UINT id) {
            auto* control = dynamic_cast<LumoUI::MControlFont*>(dialog.GetControl(id));
            return control != nullptr ? control->GetTitle() : L"<none>";
        };
        EXPECT_EQ(text(CustomKeyDlg::kTitleId), Language(title));
        EXPECT_EQ(text(CustomKeyDlg::kKeyNameId), L"A");
        EXPECT_EQ(text(CustomKeyDlg::kCategoryLabelId), Language(204));
        // The ids from the title band to Apply run in one sequence. Those from the key field to
        // the browse button must be hidden, and all the others shown.
        for (UINT id = CustomKeyDlg::kTitleBandId; id <= CustomKeyDlg::kApplyId; ++id) {
            LumoUI::MControl* control = dialog.GetControl(id);
            ASSERT_NE(control, nullptr) << id;
            const bool hidden = id >= CustomKeyDlg::kKeyFieldId && id <= CustomKeyDlg::kBrowseId;
            EXPECT_EQ(control->IsVisible() == 0, hidden) << id;
        }
        EXPECT_EQ(dialog.GetControl(CustomKeyDlg::kApplyId)->GetRect(), CRect(490, 310, 610, 348));
        // The category list holds the mode's one category; the function list its entries, the
        // first one chosen.
        auto* category =
            dynamic_cast<LumoUI::MComboBox*>(dialog.GetControl(CustomKeyDlg::kCategoryListId));
        ASSERT_NE(category, nullptr);
        ASSERT_EQ(category->GetCount(), 1);
        EXPECT_EQ(category->GetItemText(0), Language(title));
        EXPECT_EQ(category->GetCurData(), mode);
        auto* functions =
            dynamic_cast<LumoUI::MComboBox*>(dialog.GetControl(CustomKeyDlg::kFunctionListId));
        ASSERT_NE(functions, nullptr);
        ASSERT_EQ(functions->GetCount(), static_cast<int>(dialog.Choices().size()));
        // -1 means nothing is selected, which happens when a mode offers no entries.
        EXPECT_EQ(functions->GetCurSel(), dialog.Choices().empty() ? -1 : 0);
        for (int i = 0; i < functions->GetCount(); ++i) {
            EXPECT_EQ(functions->GetItemText(i), dialog.Choices()[static_cast<size_t>(i)].text);
            EXPECT_EQ(functions->GetItemData(i), dialog.Choices()[static_cast<size_t>(i)].data);
        }
        dialog.DestroyWindow();
    }
}

TEST(MacroDisplayNameTest, TheOtherLanguagesWordGivesWayToThisOnes) {
    // When 'Macro 2' is passed with 1036 and the word 'Macro', it is left as it is.
    EXPECT_EQ(MacroDisplayName(L"Macro 2", 1036, L"Macro"), L"Macro 2");
    // With 1036 and the word 'Mot', 'Macro 2' becomes 'Mot 2': the number is kept and the word
    // replaced.
    EXPECT_EQ(MacroDisplayName(L"Macro 2", 1036, L"Mot"), L"Mot 2");
    EXPECT_EQ(MacroDisplayName(L"Macro 2", 1033, L"Word"), L"Macro 2");
    // '宏 3' becomes 'Macro 3' with 1033 but stays unchanged with 1036. 'Mine', with no number, is
    // left alone.
    EXPECT_EQ(MacroDisplayName(L"宏 3", 1033, L"Macro"), L"Macro 3");
    EXPECT_EQ(MacroDisplayName(L"宏 3", 1036, L"Macro"), L"宏 3");
    EXPECT_EQ(MacroDisplayName(L"Mine", 1036, L"Macro"), L"Mine");
}

}  // namespace
}  // namespace mainwindow
