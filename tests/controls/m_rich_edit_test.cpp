// The multi-line text control on the edit window class: typing, lines, the editing
// interface, and its window following the control.
#include "lumoui/controls/m_rich_edit.h"

#include "core/core_test_support.h"
#include "lumoui/core/notifications.h"

namespace coretest {
namespace {

using LumoUI::MRichEdit;

class MRichEditTest : public CoreTest {
protected:
    void Open(const wchar_t* className) {
        // The callback captures className by reference, which holds only while it runs inside
        // dlg.Open below.
        dlg.build = [&](TestDialog& d) {
            edit = static_cast<MRichEdit*>(
                d.CreateControl(className, 300, CRect(10, 10, 210, 110), L"start", 1, 1));
        };
        dlg.Open();
        ASSERT_NE(edit, nullptr);
    }

    // This counts notes of the given code from any control.
    int Count(UINT code) const {
        return static_cast<int>(std::count_if(dlg.notes.begin(), dlg.notes.end(),
                                              [code](const auto& n) { return n.code == code; }));
    }

    TestDialog dlg;
    MRichEdit* edit = nullptr;
};

TEST_F(MRichEditTest, TypesLinesAndKeepsItsTitleInStep) {
    Open(L"MRichEdit");
    const HWND hwnd = edit->GetEditHwnd();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    RECT area;
    GetWindowRect(hwnd, &area);
    // The edit window is inset 4 pixels inside the control's (10, 10, 210, 110), offset by the
    // dialog origin of 100.
    EXPECT_EQ(area, CRect(100 + 14, 100 + 14, 100 + 206, 100 + 106));
    EXPECT_NE(GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE, 0);

    display->Click(Screen(50, 50));
    Pump();
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_EQ(Count(MN_EDITBEGIN), 1);
    // Selecting everything lets the typing replace "start".
    edit->SetSel(0, -1);
    display->TypeText(L"one");
    display->PressKey(VK_RETURN);
    display->TypeText(L"two");
    Pump();
    // Return puts a "\n" between the lines.
    EXPECT_EQ(edit->GetTitle(), L"one\ntwo");
    EXPECT_EQ(edit->GetLineCount(), 2);
    // Six letters plus the newline give at least seven changes.
    EXPECT_GE(Count(MN_TEXTCHANGED), 7);

    edit->SetSel(0, 3);
    edit->ReplaceSel(L"ONE");
    EXPECT_EQ(edit->GetTitle(), L"ONE\ntwo");
    EXPECT_TRUE(edit->CanUndo());
    edit->Undo();
    EXPECT_EQ(edit->GetTitle(), L"one\ntwo");
    int start = 0;
    int end = 0;
    edit->GetSel(start, end);
    // Undo restores both the text and the replaced range 0 to 3 as the selection.
    EXPECT_EQ(std::pair(start, end), std::pair(0, 3));

    // Hiding the control hides its window, hands the focus back to the dialog and ends the
    // editing.
    edit->SetVisible(0);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetFocus(), dlg.GetSafeHwnd());
    EXPECT_EQ(Count(MN_EDITEND), 1);
}

TEST_F(MRichEditTest, TheSkinnedBoxesAreRichEditsToo) {
    for (const wchar_t* name : {L"MEditEx"}) {
        Open(name);
        EXPECT_STREQ(edit->GetClassNameW(), name);
        EXPECT_EQ(edit->GetTitle(), L"start");
        edit->SetReadOnly(1);
        display->Click(Screen(50, 50));
        display->TypeText(L"x");
        Pump();
        EXPECT_EQ(edit->GetTitle(), L"start");
    }
    // Without a parent dialog, this control still keeps its title but opens no window.
    LumoUI::CLogonEdit logon(nullptr, 1, CRect(0, 0, 100, 30), L"name", 1, 1);
    EXPECT_STREQ(logon.GetClassNameW(), L"CLogonEdit");
    EXPECT_EQ(logon.GetTitle(), L"name");
    EXPECT_EQ(logon.GetEditHwnd(), nullptr) << "no window without a dialog";
}

}  // namespace
}  // namespace coretest
