// The in-place editor as the lists use it: a row renamed and committed with Enter or by
// clicking away, Escape giving the old text back, and the editor's own settings.
#include "lumoui/controls/c_edit_window.h"

#include "core/core_test_support.h"
#include "lumoui/core/m_control_font.h"
#include "lumoui/core/notifications.h"

namespace coretest {
namespace {

using LumoUI::CEditWindow;

// A list of rows 30 pixels high that renames its rows in place, the way the toolkit's lists
// do: the editor over the row, and on losing the focus the text read back and MN_EDITEND
// (lparam: the row) sent when it changed.
class RowList : public LumoUI::MControlFont {
public:
    RowList(MObject* parent, UINT id, CRect rect)
        : MControlFont(parent, id, rect, L"", 1, 1, 1), rows{L"Profile 1", L"Profile 2"} {}

    std::vector<CString> rows;
    std::unique_ptr<CEditWindow> editor;
    int edited = -1;

    void DrawControl(HDC& dc, CRect) override { CopyMemDC(dc); }

    void Rename(int row) {
        if (!editor) {
            editor = std::make_unique<CEditWindow>(this);
            editor->SetLimitText(12);
        }
        edited = row;
        focused_ = 1;
        const CRect place(rect_.left + 50, rect_.top + row * 30 + 5, rect_.right - 10,
                          rect_.top + row * 30 + 25);
        editor->ShowEdit(place, rows[static_cast<size_t>(row)]);
    }

    int SetControlFocus(int focus) override {
        if (focus == 0 && edited >= 0) {
            focused_ = 0;
            editor->HideEdit();
            const CString text = editor->GetEditText();
            const int row = edited;
            edited = -1;
            if (text != rows[static_cast<size_t>(row)]) {
                rows[static_cast<size_t>(row)] = text;
                SendMessageW(MN_EDITEND, 0, row);
            }
        }
        return 0;
    }
};

class CEditWindowTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        dlg.build = [this](TestDialog& d) {
            list = d.Add<RowList>(40, CRect(10, 10, 250, 150));
            other = d.Add(5, CRect(10, 160, 100, 190));
        };
        dlg.Open();
    }

    std::vector<RecordingOwner::Note> EditEnds() const {
        std::vector<RecordingOwner::Note> ends;
        for (const auto& note : dlg.notes) {
            if (note.code == MN_EDITEND) {
                ends.push_back(note);
            }
        }
        return ends;
    }

    TestDialog dlg;
    RowList* list = nullptr;
    Probe* other = nullptr;
};

TEST_F(CEditWindowTest, EnterCommitsTheNewTextOfTheRow) {
    list->Rename(1);
    const HWND editor = list->editor->GetSafeHwnd();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GetFocus(), editor);
    RECT placed;
    GetWindowRect(editor, &placed);
    EXPECT_EQ(placed, CRect(100 + 60, 100 + 45, 100 + 240, 100 + 65));
    // The caret is after the last character: typing appends.
    display->TypeText(L" (work)");
    display->PressKey(VK_RETURN);
    Pump();
    EXPECT_FALSE(IsWindowVisible(editor));
    EXPECT_EQ(GetFocus(), dlg.GetSafeHwnd());
    ASSERT_EQ(EditEnds().size(), 1u);
    EXPECT_EQ(EditEnds()[0].id, 40u);
    EXPECT_EQ(EditEnds()[0].lparam, 1);
    EXPECT_EQ(list->rows[1], L"Profile 2 (w") << "cut at the limit of 12";
}

TEST_F(CEditWindowTest, EscapeCancelsAndTheSameTextCommitsNothing) {
    list->Rename(0);
    display->TypeText(L"xyz");
    display->PressKey(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(EditEnds().empty());
    EXPECT_EQ(list->rows[0], L"Profile 1");
    EXPECT_FALSE(list->editor->IsEditVisible());

    list->Rename(0);
    display->PressKey(VK_RETURN);
    Pump();
    EXPECT_TRUE(EditEnds().empty());
}

TEST_F(CEditWindowTest, ClickingAwayCommitsAndTheEmptyTextIsKept) {
    list->Rename(0);
    display->KeyDown(VK_CONTROL);
    display->PressKey('A');
    display->KeyUp(VK_CONTROL);
    display->PressKey(VK_DELETE);
    Pump();
    dlg.SetFocusControl(list);  // the list holds the window's focus, as after a press on it
    display->Click(Screen(50, 170));
    Pump();
    ASSERT_EQ(EditEnds().size(), 1u);
    EXPECT_EQ(list->rows[0], L"");
}

TEST_F(CEditWindowTest, ItsOwnSettingsAndColoursApply) {
    list->Rename(0);
    CEditWindow& editor = *list->editor;
    list->SetControlFocus(0);
    editor.SetNumberOnly(1);
    editor.SetColors(RGB(0, 0, 128), RGB(255, 255, 0));
    list->rows[1] = L"12";
    list->Rename(1);
    display->TypeText(L"a3");
    Pump();
    EXPECT_EQ(editor.GetEditText(), L"123");
    const LumoUI::HeadlessImage image = display->WindowImage(editor.GetSafeHwnd());
    EXPECT_EQ(image.Color(image.Width() - 2, 1) & 0xFFFFFF, 0x000080u);

    // The owner's slot is cleared when the editor goes.
    CEditWindow* slot = list->editor.get();
    editor.SetOwnerSlot(&slot);
    const HWND hwnd = editor.GetSafeHwnd();
    list->editor.reset();
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace coretest
