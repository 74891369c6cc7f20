// The key function picker: its fixed table of buttons, a press reporting the button's index
// and values, the mark of the current assignment, the skin frames of each state, tooltips on
// the icon buttons only, and icons that cannot be loaded.
#include <set>

#include "controls_test_support.h"
#include "lumoui/controls/key_func_control.h"

namespace controlstest {
namespace {

using LumoUI::KeyFuncControl;

constexpr UINT kPickerId = 69;
// The picker in the window, as the custom key page places it below its tabs.
const CRect kPicker(20, 30, 969, 299);
constexpr ARGB kIconColor = 0xFFE0E020;

class KeyFuncControlTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        WriteStrip("img_customkey.png", 3, 36, 28);
        // One icon of the skin is there, the others are missing.
        app.WriteSkin("icon/icon_pc.png", 20, 20, kIconColor);
        hwnd = dlg.Create(nullptr, L"Picker", WS_POPUP | WS_VISIBLE, 0, CRect(100, 100, 1100, 440));
        Pump();
        // The picker is made by containers only, as on the program's tab pages.
        auto* page = static_cast<LumoUI::MPanel*>(
            dlg.CreateControl(L"MTabLayout", 7, CRect(0, 0, 1000, 340), L"", 1, 1));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(dlg.CreateControl(L"KeyFuncControl", kPickerId, kPicker, L"", 1, 1), nullptr)
            << "not made by the window's factory";
        picker = dynamic_cast<KeyFuncControl*>(
            page->CreateControl(L"KeyFuncControl", kPickerId, kPicker, L"", 1, 1));
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->SetImage(L"img_customkey.png", 3), 1);
        picker->InitItemInfo();
        Pump();
    }
    int IndexOf(int code) const {
        for (int i = 0; i < picker->GetItemCount(); ++i) {
            if (picker->GetItemData(i) == code) {
                return i;
            }
        }
        ADD_FAILURE() << "no button " << code;
        return -1;
    }
    CPoint Centre(int index) const { return picker->GetItemRect(index).CenterPoint(); }
    void MoveTo(CPoint client) {
        display->MoveMouse(Screen(client.x, client.y));
        Pump();
    }
    void ClickAt(CPoint client) {
        display->AdvanceTime(1000);
        MoveTo(client);
        display->Click(Screen(client.x, client.y));
        Pump();
    }
    // The skin frame a button shows: the colour near its top-left corner.
    ARGB FrameOf(int index) {
        const CRect r = picker->GetItemRect(index);
        return At(hwnd, r.left + 2, r.top + 2);
    }
    CString TooltipText() { return dlg.GetPaintManager().GetTooltipText(); }

    TestDialog dlg;
    HWND hwnd = nullptr;
    KeyFuncControl* picker = nullptr;
};

// The table: 18 icon buttons and 104 keys, codes each used once, no two buttons overlapping.
TEST_F(KeyFuncControlTest, TheTableHoldsAKeyboardAndARowOfIconButtons) {
    ASSERT_EQ(picker->GetItemCount(), KeyFuncControl::kButtonCount);
    const std::vector<LumoUI::KeyFuncButton>& table = KeyFuncControl::Buttons();
    ASSERT_EQ(table.size(), static_cast<size_t>(KeyFuncControl::kButtonCount));
    std::set<int> codes;
    int icons = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const LumoUI::KeyFuncButton& b = table[i];
        codes.insert(b.code);
        icons += b.icon != nullptr ? 1 : 0;
        EXPECT_EQ(b.code > KeyFuncControl::kLastKeyCode, b.icon != nullptr) << b.code;
        EXPECT_EQ(b.bottom - b.top, b.code == 87 ? 61 : (b.code == 88 ? 61 : 28)) << b.code;
        const CRect r(b.left, b.top, b.right, b.bottom);
        for (size_t j = i + 1; j < table.size(); ++j) {
            CRect meet;
            EXPECT_FALSE(meet.IntersectRect(
                r, CRect(table[j].left, table[j].top, table[j].right, table[j].bottom)))
                << b.code << " and " << table[j].code;
        }
    }
    EXPECT_EQ(codes.size(), table.size());
    EXPECT_EQ(icons, 18);
    for (int code = 232; code <= 249; ++code) {
        EXPECT_EQ(codes.count(code), 1u) << code;
    }
    EXPECT_EQ(picker->GetItemRect(IndexOf(44)),
              CRect(kPicker.left + 159, kPicker.top + 208, kPicker.left + 383, kPicker.top + 236));
    EXPECT_EQ(picker->GetItemText(IndexOf(49)), L"\\");
    EXPECT_EQ(picker->GetItemText(IndexOf(40)), L"Enter");
    EXPECT_EQ(picker->GetItemText(IndexOf(88)), L"Enter");
    EXPECT_EQ(picker->GetItemText(IndexOf(249)), L"") << "icon buttons wait for a description";
}

// Every button's press is reported with its index; its values come with GetCurItemData until
// the program sets the marks again.
TEST_F(KeyFuncControlTest, APressReportsTheButtonAndItsValues) {
    for (int i = 0; i < picker->GetItemCount(); ++i) {
        dlg.notes.clear();
        ClickAt(Centre(i));
        ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED})) << i;
        EXPECT_EQ(dlg.notes[0].id, kPickerId);
        EXPECT_EQ(dlg.notes[0].wparam, static_cast<UINT>(i));
        int first = -7;
        int data = 0;
        int value2 = -1;
        int value3 = -1;
        CString text;
        ASSERT_TRUE(picker->GetCurItemData(first, data, value2, value3, text));
        EXPECT_EQ(first, -7) << "not written";
        EXPECT_EQ(data, KeyFuncControl::Buttons()[static_cast<size_t>(i)].code);
        EXPECT_EQ(value2, 0);
        EXPECT_EQ(value3, 0);
        EXPECT_EQ(text, picker->GetItemText(i));
    }
    picker->SetItemDesc(238, L"Play/Pause");
    ClickAt(Centre(IndexOf(238)));
    int first = 0;
    int data = 0;
    int value2 = 0;
    int value3 = 0;
    CString text;
    ASSERT_TRUE(picker->GetCurItemData(first, data, value2, value3, text));
    EXPECT_EQ(text, L"Play/Pause");

    picker->SetItemCheckByItemData(0, 0, 0);
    EXPECT_FALSE(picker->GetCurItemData(first, data, value2, value3, text));

    // Between "Esc" and "F1": index -1 and nothing pressed.
    dlg.notes.clear();
    ClickAt(CPoint(kPicker.left + 57, kPicker.top + 50));
    ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED}));
    EXPECT_EQ(dlg.notes[0].wparam, static_cast<UINT>(-1));
    EXPECT_FALSE(picker->GetCurItemData(first, data, value2, value3, text));

    // Disabled: presses are taken but not reported.
    picker->SetEnabled(0);
    dlg.notes.clear();
    ClickAt(Centre(IndexOf(41)));
    EXPECT_TRUE(dlg.notes.empty());
    EXPECT_FALSE(picker->GetCurItemData(first, data, value2, value3, text));
}

// Frames: 0 normal, 1 under the mouse, 2 pressed or marked; a pressed and a different marked
// button both show frame 2 until the marks are set again.
TEST_F(KeyFuncControlTest, ButtonsShowTheirStateAndTheMarkedAssignment) {
    const int esc = IndexOf(41);
    const int a = IndexOf(4);
    const int space = IndexOf(44);
    EXPECT_TRUE(SameColor(FrameOf(esc), kFrameColors[0]));
    EXPECT_TRUE(SameColor(FrameOf(space), kFrameColors[0])) << "wide buttons: nine-grid";

    picker->SetItemCheckByItemData(41, 0, 0);
    EXPECT_EQ(picker->GetMarkedItem(), esc);
    EXPECT_TRUE(SameColor(FrameOf(esc), kFrameColors[2]));
    picker->SetItemCheckByItemData(41, 1, 0);
    EXPECT_EQ(picker->GetMarkedItem(), -1) << "the further values must match too";
    EXPECT_TRUE(SameColor(FrameOf(esc), kFrameColors[0]));

    picker->SetItemCheckByItemData(44, 0, 0);
    MoveTo(Centre(a));
    EXPECT_TRUE(SameColor(FrameOf(a), kFrameColors[1]));
    ClickAt(Centre(a));
    EXPECT_TRUE(SameColor(FrameOf(a), kFrameColors[2]));
    EXPECT_TRUE(SameColor(FrameOf(space), kFrameColors[2]));
    MoveTo(CPoint(5, 5));
    EXPECT_EQ(picker->GetHoverItem(), -1);
    picker->SetItemCheckByItemData(4, 0, 0);
    EXPECT_EQ(picker->GetPressedItem(), -1);
    EXPECT_TRUE(SameColor(FrameOf(a), kFrameColors[2]));
    EXPECT_TRUE(SameColor(FrameOf(space), kFrameColors[0]));

    // The wheel does nothing and goes nowhere else.
    EXPECT_EQ(picker->OnControlScroll(1, 1, Centre(a)), 1);
    EXPECT_EQ(picker->GetItemRect(a).top, kPicker.top + 142);
}

// Icons are drawn 20 x 20 in the middle of their button; a missing icon leaves the button
// with its (empty) text. Keys show their labels, smaller where they would not fit.
TEST_F(KeyFuncControlTest, IconButtonsShowTheirIconsAndKeysTheirLabels) {
    const int pc = IndexOf(249);
    const int calculator = IndexOf(242);
    EXPECT_TRUE(picker->HasIcon(pc));
    EXPECT_FALSE(picker->HasIcon(calculator));
    const LumoUI::HeadlessImage shown = Shown(hwnd);
    const CRect r = picker->GetItemRect(pc);
    EXPECT_EQ(Ink(shown, r, kFrameColors[0]),
              CRect(CPoint(r.left + (r.Width() - 20) / 2, r.top + 4), CSize(20, 20)));
    EXPECT_TRUE(Ink(shown, picker->GetItemRect(calculator), kFrameColors[0]).IsRectEmpty());
    const CRect q = picker->GetItemRect(IndexOf(20));
    const CRect label = Ink(shown, q, kFrameColors[0]);
    EXPECT_FALSE(label.IsRectEmpty());
    EXPECT_NEAR(label.CenterPoint().x, q.CenterPoint().x, 2) << "centred";
    // "Scroll Lock" is wider than its button at the control's size: it is drawn smaller, whole
    // inside the button rather than cut at its edges.
    const CRect scrollLock = picker->GetItemRect(IndexOf(71));
    const CRect cut = Ink(shown, scrollLock, kFrameColors[0]);
    EXPECT_GT(cut.left, scrollLock.left + 1);
    EXPECT_LT(cut.right, scrollLock.right - 1);
    for (const CRect& r : {scrollLock, picker->GetItemRect(IndexOf(44))}) {
        EXPECT_EQ(shown.Color(r.right - 1, r.top + 2) | 0xFF000000, kFrameColors[0])
            << "the frame's last column is its own";
    }
}

// Tooltips: only icon buttons with a description, shown once per button while the mouse
// stays on it, replaced on the next button, gone off the picker.
TEST_F(KeyFuncControlTest, OnlyDescribedIconButtonsShowTooltips) {
    const int pc = IndexOf(249);
    const int mail = IndexOf(240);
    const int esc = IndexOf(41);
    picker->SetItemDesc(249, L"My computer");
    picker->SetItemDesc(41, L"Escape");
    MoveTo(Centre(pc));
    MoveTo(CPoint(Centre(pc).x + 1, Centre(pc).y));
    EXPECT_EQ(picker->GetTooltipItem(), pc);
    EXPECT_EQ(TooltipText(), L"My computer");
    EXPECT_EQ(dlg.GetPaintManager().GetTooltipCtrlID(), kPickerId);
    EXPECT_EQ(display->Cursor(), LoadCursorW(nullptr, IDC_HAND));
    // Moving within the button does not show it again.
    dlg.GetPaintManager().ClearTooltip();
    MoveTo(CPoint(Centre(pc).x + 2, Centre(pc).y));
    EXPECT_TRUE(TooltipText().empty());

    MoveTo(Centre(mail));
    MoveTo(CPoint(Centre(mail).x + 1, Centre(mail).y));
    EXPECT_EQ(picker->GetTooltipItem(), -1) << "no description";
    EXPECT_TRUE(TooltipText().empty());
    picker->SetItemDesc(240, L"E-mail");
    MoveTo(Centre(mail));
    EXPECT_EQ(TooltipText(), L"E-mail");

    MoveTo(Centre(esc));
    MoveTo(CPoint(Centre(esc).x + 1, Centre(esc).y));
    EXPECT_EQ(picker->GetTooltipItem(), -1) << "keys never show tooltips";
    EXPECT_TRUE(TooltipText().empty());

    MoveTo(Centre(pc));
    MoveTo(CPoint(Centre(pc).x + 1, Centre(pc).y));
    EXPECT_EQ(TooltipText(), L"My computer");
    MoveTo(CPoint(kPicker.right + 10, kPicker.top + 5));
    EXPECT_TRUE(TooltipText().empty());
    EXPECT_EQ(picker->GetTooltipItem(), -1);
    EXPECT_EQ(display->Cursor(), LoadCursorW(nullptr, IDC_ARROW));
    MoveTo(Centre(pc));
    MoveTo(CPoint(Centre(pc).x + 1, Centre(pc).y));
    EXPECT_EQ(TooltipText(), L"My computer") << "back on the same button";

    picker->ClearItems();
    EXPECT_EQ(picker->GetItemCount(), 0);
    EXPECT_EQ(picker->GetHoverItem(), -1);
    MoveTo(Centre(0));
    int first = 0;
    int data = 0;
    int value2 = 0;
    int value3 = 0;
    CString text;
    EXPECT_FALSE(picker->GetCurItemData(first, data, value2, value3, text));
}

}  // namespace
}  // namespace controlstest
