// The combo box on the headless display, driven by injected input: where the drop-down opens,
// choosing by click, by keys and by typing, the wheel, closing without a choice, the looks of
// its states, and the operations on items and the selection with bad values.
#include "lumoui/controls/m_combo_box.h"

#include <cmath>

#include <string>

#include "lumoui/controls/c_combo_box_wnd.h"
#include "skinned_controls_test.h"

namespace controlstest {
namespace {

using LumoUI::CComboBoxList;
using LumoUI::CComboBoxWnd;
using LumoUI::MComboBox;

const CRect kBox(20, 20, 220, 58);  // in the test dialog, whose client area is at (100, 100)

CRect WindowRect(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

class ComboTest : public SkinnedControlsTest {
protected:
    // A dialog with one combo box of `count` items "Item 1" ... with data 100, 101 ...; the
    // dialog's client area at `origin` on the screen.
    MComboBox* Make(int count, CPoint origin = CPoint(100, 100)) {
        // Create calls this builder while the dialog is made, so box_ is set before Create
        // returns; the control gets ID 240, which Choices filters on, and sits at kBox in the
        // client area.
        dlg_.build = [&](TestDialog& d) {
            box_ = static_cast<MComboBox*>(d.CreateControl(L"MComboBox", 240, kBox, L"", 1, 1));
        };
        dlg_.Create(nullptr, L"Test dialog", WS_POPUP | WS_VISIBLE, 0,
                    CRect(origin, CSize(300, 200)));
        // The dialog and its control exist only after the pending messages are processed, so box_
        // is checked only after this.
        Pump();
        origin_ = origin;
        // The factory can return nothing for the class name; the test fails here instead of
        // crashing on a null box later.
        if (box_ == nullptr) {
            ADD_FAILURE() << "the factory made no MComboBox";
            return nullptr;
        }
        // The image and items are set after creation, so every test starts with an unselected box
        // of `count` rows, and each item's data is its index plus 100.
        box_->SetImage(L"img_combobox.png", 4);
        for (int i = 0; i < count; ++i) {
            box_->AddItem((L"Item " + std::to_wstring(i + 1)).c_str(), 100 + i);
        }
        return box_;
    }
    CPoint BoxPoint() const {
        // kBox is in client coordinates, so the centre (120, 39) is moved by the client origin; at
        // (100, 100) the point is (220, 139) on the screen.
        return CPoint(origin_.x + kBox.CenterPoint().x, origin_.y + kBox.CenterPoint().y);
    }
    // Clicks the box and gives the drop-down that opened (none when none did).
    CComboBoxWnd* Open() {
        display->Click(BoxPoint());
        Pump();
        // GetDropDown is null when the click opened nothing, such as on a disabled box or a click
        // that closed an open drop-down.
        return box_->GetDropDown();
    }
    CComboBoxList* List() const {
        return box_->GetDropDown() != nullptr ? box_->GetDropDown()->GetList() : nullptr;
    }
    // The screen point in the middle of a row of the open drop-down.
    CPoint RowPoint(int row) const {
        // Row rectangles are relative to the drop-down window, so the window's screen top-left is
        // added to reach a screen point.
        const CRect r = List()->GetRowRect(row);
        const CPoint origin = WindowRect(box_->GetDropDown()->GetSafeHwnd()).TopLeft();
        return CPoint(origin.x + r.CenterPoint().x, origin.y + r.CenterPoint().y);
    }
    // The notifications the dialog got from the box.
    std::vector<std::pair<UINT, UINT>> Choices() const {
        std::vector<std::pair<UINT, UINT>> got;
        for (const auto& n : dlg_.notes) {
            // Only notifications from control 240 count, so notes the dialog gets from other
            // sources are ignored.
            if (n.id == 240) {
                got.emplace_back(n.code, n.wparam);
            }
        }
        return got;
    }

    LumoUI::HeadlessImage Shown(HWND hwnd) {
        Pump();
        return display->WindowImage(hwnd);
    }
    // The smallest rectangle of `area` holding every pixel that is not `background`.
    static CRect Ink(const LumoUI::HeadlessImage& image, CRect area, ARGB background) {
        CRect box;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (!coretest::NearColor(image.Color(x, y), background, false)) {
                    box.UnionRect(box, CRect(x, y, x + 1, y + 1));
                }
            }
        }
        return box;
    }

    TestDialog dlg_;
    MComboBox* box_ = nullptr;
    CPoint origin_;
};

// With the box at (120, 120, 320, 158) on the screen, the drop-down starts 2 pixels below it, 4
// pixels in on the left and 6 on the right (190 wide), and is 12 pixels taller than its rows of
// 30: 2 rows give 72 and 5 or more give 162. At origin y 860 the box ends at 918, and 918 plus 162
// would pass the work area's bottom of 1040, so it opens above, ending at the box's top of 880.
TEST_F(ComboTest, TheDropDownShowsFiveRowsAtMostBelowTheBoxOrAboveItAtTheBottom) {
    // The work area is the 1920 x 1080 screen less the 40-pixel panel at the bottom.
    const struct {
        int items;
        CPoint origin;
        CRect expected;  // screen pixels
        bool bar;
    } cases[] = {
        {2, {100, 100}, {124, 160, 314, 232}, false},
        {5, {100, 100}, {124, 160, 314, 322}, false},
        {7, {100, 100}, {124, 160, 314, 322}, true},
        {0, {100, 100}, {124, 160, 314, 172}, false},  // an empty list still opens
        // At the bottom: above the box, as wide as the box.
        {7, {100, 860}, {120, 718, 320, 880}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items at y " << c.origin.y);
        // Make reuses the same dialog object each round after the previous round destroyed its
        // window.
        ASSERT_NE(Make(c.items, c.origin), nullptr);
        CComboBoxWnd* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(box_->IsDropped());
        const HWND hwnd = popup->GetSafeHwnd();
        EXPECT_EQ(WindowRect(hwnd), c.expected);
        EXPECT_EQ(display->NativeTitle(hwnd), L"ComboWnd");
        EXPECT_NE(display->NativeExStyle(hwnd) & WS_EX_TOOLWINDOW, 0u);
        // The drop-down takes the activation from the dialog when it opens.
        EXPECT_EQ(::GetActiveWindow(), hwnd);
        CComboBoxList* list = List();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetControlID(), 88u);
        // The list is inset 3 pixels on each side and 6 at the top and bottom: for 2 rows it is
        // 184 by 60, exactly two 30-pixel rows.
        EXPECT_EQ(list->GetRect(), CRect(3, 6, c.expected.Width() - 3, c.expected.Height() - 6));
        EXPECT_EQ(list->GetCount(), c.items);
        EXPECT_EQ(list->GetScrollVertical()->IsVisible(), c.bar ? 1 : 0);
        if (c.bar) {
            // The scroll range is the full height of all rows: 7 items give 210.
            EXPECT_EQ(list->GetScrollVertical()->GetScrollMaxRange(), c.items * 30);
        }
        dlg_.DestroyWindow();  // the drop-down goes with its owner
        Pump();
        EXPECT_FALSE(::IsWindow(hwnd));
        // The notes of the destroyed dialog are dropped so they do not carry into the next round.
        dlg_.notes.clear();
    }
}

// At display scale 1.5 the drop-down opens where it opens at 1, in logical pixels, below the
// box or above it at the bottom, and takes clicks at the device pixels where it is shown.
TEST_F(ComboTest, AtOneAndAHalfTheDropDownOpensInItsPlaceBelowOrAbove) {
    LumoUI::HeadlessOptions options;
    options.scale = 1.5;
    options.screenWidth = 2880;
    options.screenHeight = 1620;  // 1920 x 1053 logical pixels above the panel
    // The scaled backend replaces the default display before any window exists, so every window in
    // this test is made under it.
    display = LumoUI::UseHeadlessBackend(options);
    ASSERT_NE(display, nullptr);
    // Converts a logical screen point to a device point at 3/2 scale, truncating and then adding
    // 1; the box centre (220, 139) becomes (331, 209).
    const auto device = [](CPoint p) { return CPoint(p.x * 3 / 2 + 1, p.y * 3 / 2 + 1); };
    const struct {
        CPoint origin;
        CRect expected;  // logical screen pixels
    } cases[] = {{{100, 100}, {124, 160, 314, 322}}, {{100, 833}, {120, 691, 320, 853}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "box at y " << c.origin.y);
        ASSERT_NE(Make(7, c.origin), nullptr);
        display->Click(device(BoxPoint()));
        Pump();
        CComboBoxWnd* popup = box_->GetDropDown();
        ASSERT_NE(popup, nullptr);
        const HWND hwnd = popup->GetSafeHwnd();
        EXPECT_EQ(WindowRect(hwnd), c.expected);
        const auto scaled = [](int v) { return static_cast<int>(std::lround(v * 1.5)); };
        const CRect e = c.expected;
        const CPoint at(scaled(e.left), scaled(e.top));
        // The native window is the logical rectangle times 1.5: (124, 160) and 190 by 162 become
        // (186, 240) and 285 by 243.
        EXPECT_EQ(display->NativeRect(hwnd),
                  CRect(at, CSize(scaled(e.Width()), scaled(e.Height()))));
        // The pointer is moved onto row 3 before the click, so the press lands on a hovered row.
        display->MoveMouse(device(RowPoint(3)));
        display->Click(device(RowPoint(3)));
        Pump();
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(box_->GetCurSel(), 3);
        dlg_.DestroyWindow();
        Pump();
        dlg_.notes.clear();
    }
}

TEST_F(ComboTest, AClickOnARowSelectsItNotifiesAndCloses) {
    ASSERT_NE(Make(7), nullptr);
    CComboBoxWnd* popup = Open();
    ASSERT_NE(popup, nullptr);
    const HWND hwnd = popup->GetSafeHwnd();
    // State 0 is the normal face: opening the drop-down takes the activation but leaves the box
    // out of its hover or pressed look.
    EXPECT_EQ(box_->GetState(), 0) << "the owner lost the activation to the drop-down";
    display->MoveMouse(RowPoint(2));
    Pump();
    EXPECT_EQ(List()->GetHoverItem(), 2);
    display->Click(RowPoint(2));
    Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_FALSE(box_->IsDropped());
    EXPECT_EQ(box_->GetDropDown(), nullptr);
    EXPECT_EQ(box_->GetCurSel(), 2);
    EXPECT_EQ(box_->GetTitle(), L"Item 3");
    EXPECT_EQ(box_->GetCurData(), 102);
    // One notification, MN_CLICKED carrying the chosen row 2 in its wparam.
    EXPECT_EQ(Choices(), (std::vector<std::pair<UINT, UINT>>{{MN_CLICKED, 2}}));
    EXPECT_EQ(::GetActiveWindow(), dlg_.GetSafeHwnd());

    // A press on a row that ends outside the list chooses nothing.
    popup = Open();
    ASSERT_NE(popup, nullptr);
    display->PressButton(RowPoint(0));
    Pump();
    // (1000, 900) is outside both the drop-down and the dialog, which spans 100 to 400 by 100 to
    // 300.
    display->ReleaseButton(CPoint(1000, 900));
    Pump();
    EXPECT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    // Releasing elsewhere clears the pressed row without choosing it, and the drop-down stays
    // open.
    EXPECT_EQ(List()->GetPressedItem(), -1);
    EXPECT_EQ(box_->GetCurSel(), 2);
    EXPECT_EQ(Choices().size(), 1u);
    // The drop-down is still open here, so it is closed directly.
    popup->DestroyWindow();
}

TEST_F(ComboTest, TheDropDownClosesWithoutAChoiceOnEscapeAClickElsewhereOrAMove) {
    ASSERT_NE(Make(4), nullptr);
    box_->SetCurSel(1);
    OwnerDialog other;
    // The other window spans 1000 to 1200 by 600 to 700, so (1100, 650) hits it and (1500, 200)
    // hits only the desktop.
    other.Create(nullptr, L"Other", WS_POPUP | WS_VISIBLE, 0, CRect(1000, 600, 1200, 700));
    Pump();
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Escape", [&] { display->PressKey(VK_ESCAPE); }},
        {"a click on the dialog", [&] { display->Click(Screen(250, 150)); }},
        {"a click on another window",
         [&] {
             display->Click({1100, 650});
         }},
        {"a click on the desktop",
         [&] {
             display->Click({1500, 200});
         }},
        {"the dialog moves", [&] { dlg_.MoveWindow(CRect(150, 100, 450, 300)); }},
        {"the dialog hides", [&] { dlg_.ShowWindow(SW_HIDE); }},
        // A click on the box of an open drop-down closes it; the release opens nothing.
        {"a click on the box", [&] { display->Click(BoxPoint()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases move or hide the dialog, so each round puts it back, shows it and
        // activates it before opening the drop-down.
        dlg_.MoveWindow(CRect(100, 100, 400, 300));
        dlg_.ShowWindow(SW_SHOW);
        ::SetActiveWindow(dlg_.GetSafeHwnd());
        // The clock is moved 1000 forward before each opening.
        display->AdvanceTime(1000);
        CComboBoxWnd* popup = Open();
        ASSERT_NE(popup, nullptr);
        const HWND hwnd = popup->GetSafeHwnd();
        c.act();
        Pump();
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(box_->GetDropDown(), nullptr);
        EXPECT_FALSE(box_->IsDropped());
        // Each way of closing keeps the earlier selection of row 1 and sends no notification.
        EXPECT_EQ(box_->GetCurSel(), 1);
        EXPECT_TRUE(Choices().empty());
    }
    // Later, a click opens it again.
    display->AdvanceTime(1000);
    EXPECT_NE(Open(), nullptr);
}

TEST_F(ComboTest, KeysAndTypingMoveTheHighlightInTheDropDownAndEnterChooses) {
    ASSERT_NE(Make(12), nullptr);
    box_->SetItemText(4, L"apple");
    box_->SetItemText(9, L"Avocado");
    // Rows 4 and 9 are the only items beginning with a letter other than I, which the typing steps
    // rely on.
    box_->SetCurSel(7);
    ASSERT_NE(Open(), nullptr);
    CComboBoxList* list = List();
    // On opening, the current selection, row 7, becomes the highlighted row and is scrolled into
    // view.
    EXPECT_EQ(list->GetHoverItem(), 7) << "the selection is highlighted and in view";
    EXPECT_LE(list->GetFirstVisible(), 7);
    EXPECT_GE(list->GetLastVisible(), 7);
    // Page Down from row 0 lands on 5. Typing "a" from row 5 finds the next item beginning with a
    // in either case, "Avocado" at 9. "A" from 9 wraps round to "apple" at 4. "z" matches nothing
    // and leaves 4.
    const struct {
        const char* what;
        std::function<void()> act;
        int hover;
    } steps[] = {
        {"Down", [&] { display->PressKey(VK_DOWN); }, 8},
        {"Up", [&] { display->PressKey(VK_UP); }, 7},
        {"End", [&] { display->PressKey(VK_END); }, 11},
        {"Down at the end", [&] { display->PressKey(VK_DOWN); }, 11},
        {"Home", [&] { display->PressKey(VK_HOME); }, 0},
        {"Page Down", [&] { display->PressKey(VK_NEXT); }, 5},
        {"a", [&] { display->TypeText(L"a"); }, 9},
        {"A again, wrapping", [&] { display->TypeText(L"A"); }, 4},
        {"no item starts with z", [&] { display->TypeText(L"z"); }, 4},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        Pump();
        EXPECT_EQ(list->GetHoverItem(), s.hover);
        // The highlighted row is wholly in view.
        const CRect row = list->GetRowRect(s.hover);
        // Each step also scrolls the list so the highlighted row lies wholly inside the list
        // rectangle.
        EXPECT_GE(row.top, list->GetRect().top);
        EXPECT_LE(row.bottom, list->GetRect().bottom);
    }
    EXPECT_TRUE(Choices().empty()) << "moving the highlight chooses nothing";
    display->PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(box_->GetDropDown(), nullptr);
    EXPECT_EQ(box_->GetCurSel(), 4);
    EXPECT_EQ(box_->GetTitle(), L"apple");
    EXPECT_EQ(Choices(), (std::vector<std::pair<UINT, UINT>>{{MN_CLICKED, 4}}));
}

TEST_F(ComboTest, TheFocusedClosedBoxTakesKeysTypingAndTheWheel) {
    ASSERT_NE(Make(6), nullptr);
    box_->SetItemText(3, L"Blue");
    // Without the focus the box leaves keys and the wheel alone.
    display->MoveMouse(BoxPoint());
    display->PressKey(VK_DOWN);
    display->Wheel(BoxPoint(), -120);
    Pump();
    EXPECT_EQ(box_->GetCurSel(), -1);

    ASSERT_NE(Open(), nullptr);  // the click gives it the focus
    display->PressKey(VK_ESCAPE);
    Pump();
    ASSERT_EQ(box_->GetDropDown(), nullptr);
    // Unlike in the drop-down, each move on the closed box changes the selection and notifies at
    // once: each notch of the wheel is one step, so two notches give rows 2 then 3, and "b" finds
    // "Blue" at 3.
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<UINT> chosen;  // the rows notified, in order
    } steps[] = {
        {"Down", [&] { display->PressKey(VK_DOWN); }, {0}},
        {"Right", [&] { display->PressKey(VK_RIGHT); }, {1}},
        {"two notches down", [&] { display->Wheel(BoxPoint(), -240); }, {2, 3}},
        {"a notch up", [&] { display->Wheel(BoxPoint(), 120); }, {2}},
        {"End", [&] { display->PressKey(VK_END); }, {5}},
        {"b", [&] { display->TypeText(L"b"); }, {3}},
        {"Home", [&] { display->PressKey(VK_HOME); }, {0}},
        {"Up at the top", [&] { display->PressKey(VK_UP); }, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // Notes are cleared before each step, so Choices holds only what that step sent.
        dlg_.notes.clear();
        s.act();
        Pump();
        std::vector<std::pair<UINT, UINT>> expected;
        for (UINT row : s.chosen) {
            expected.emplace_back(MN_CLICKED, row);
        }
        EXPECT_EQ(Choices(), expected) << "every change of the selection is a choice";
        if (!s.chosen.empty()) {
            EXPECT_EQ(box_->GetCurSel(), static_cast<int>(s.chosen.back()));
        }
    }
    // The last change was Home to row 0, so the face shows its text.
    EXPECT_EQ(box_->GetTitle(), L"Item 1");

    // F4 opens the drop-down from the focused closed box.
    display->PressKey(VK_F4);
    Pump();
    EXPECT_NE(box_->GetDropDown(), nullptr);
}

TEST_F(ComboTest, DraggingTheDropDownsThumbToTheEndShowsTheLastRow) {
    ASSERT_NE(Make(40), nullptr);
    ASSERT_NE(Open(), nullptr);
    CComboBoxList* list = List();
    // 40 rows of 30 give a scroll range of 1200 against a list 150 pixels high.
    auto* bar = list->GetScrollVertical();
    const CPoint origin = WindowRect(box_->GetDropDown()->GetSafeHwnd()).TopLeft();
    const CRect thumb = bar->GetThumbRect();
    const CPoint grip(origin.x + thumb.CenterPoint().x, origin.y + thumb.CenterPoint().y);
    display->MoveMouse(grip);
    Pump();
    display->PressButton(grip);
    Pump();
    // The drag goes 400 pixels below the thumb, past the list's end, and the position stops at the
    // range's maximum.
    display->MoveMouse(CPoint(grip.x, grip.y + 400));  // held, the thumb follows past the list
    Pump();
    display->ReleaseButton(CPoint(grip.x, grip.y + 400));
    Pump();
    EXPECT_EQ(bar->GetScrollCurrentPos(), bar->GetScrollMaxRange());
    EXPECT_EQ(list->GetLastVisible(), 39);
    EXPECT_EQ(list->GetRowRect(39).bottom, list->GetRect().bottom);
    EXPECT_TRUE(box_->IsDropped()) << "the bar chooses nothing";
    display->Click(RowPoint(39));
    Pump();
    EXPECT_EQ(box_->GetCurSel(), 39);
}

TEST_F(ComboTest, TheWheelScrollsTheDropDownAndOnlyTheRowsInViewAreLaidOut) {
    ASSERT_NE(Make(10000), nullptr);
    ASSERT_NE(Open(), nullptr);
    CComboBoxList* list = List();
    auto* bar = list->GetScrollVertical();
    EXPECT_EQ(list->GetFirstVisible(), 0);
    EXPECT_EQ(list->GetLastVisible(), 5);
    // The range is 30 per row: 10000 rows give 300000.
    EXPECT_EQ(bar->GetScrollMaxRange(), 300000);
    display->Wheel(RowPoint(1), -120);
    Pump();
    // One wheel notch over the list scrolls two scroll steps.
    EXPECT_EQ(bar->GetScrollCurrentPos(), 2 * bar->GetScrollStep());
    display->PressKey(VK_END);
    Pump();
    // End moves the highlight to the last row and scrolls it to sit at the bottom of the list.
    EXPECT_EQ(list->GetLastVisible(), 9999);
    EXPECT_EQ(list->GetRowRect(9999).bottom, list->GetRect().bottom);
    // After End, rows up to 9999 are in view, so row 9997 gives a point inside the list.
    display->Wheel(RowPoint(9997), -120);
    Pump();
    EXPECT_EQ(bar->GetScrollCurrentPos(), bar->GetScrollMaxRange()) << "no further than the end";
    // Press and release are sent apart to see the pressed row between them; the release on the
    // same row chooses it.
    display->PressButton(RowPoint(9998));
    Pump();
    EXPECT_EQ(list->GetPressedItem(), 9998);
    display->ReleaseButton(RowPoint(9998));
    Pump();
    EXPECT_EQ(box_->GetCurSel(), 9998);
    EXPECT_EQ(box_->GetTitle(), L"Item 9999");
}

TEST_F(ComboTest, TheFaceShowsTheStateTheTitleAndTheOpenLook) {
    ASSERT_NE(Make(3), nullptr);
    const HWND hwnd = dlg_.GetSafeHwnd();
    const LumoUI::HeadlessImage blank = Shown(hwnd);
    // The title area in the dialog's picture: 6 pixels in from the top, bottom and left, and 30 in
    // from the right, that is (26, 26, 190, 52).
    const CRect text(kBox.left + 6, kBox.top + 6, kBox.right - 30, kBox.bottom - 6);
    // The pixels of `area` that differ between two pictures.
    const auto differ = [](const LumoUI::HeadlessImage& a, const LumoUI::HeadlessImage& b,
                           CRect area) {
        // Counts pixels whose colours are not near each other, so tiny colour differences are not
        // counted.
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                n += coretest::NearColor(a.Color(x, y), b.Color(x, y), false) ? 0 : 1;
            }
        }
        return n;
    };
    box_->SetCurSel(0);
    const LumoUI::HeadlessImage normal = Shown(hwnd);
    CRect ink;
    // The ink is the bounding box of pixels that changed from the blank face, that is, the drawn
    // title.
    for (int y = text.top; y < text.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            if (!coretest::NearColor(normal.Color(x, y), blank.Color(x, y), false)) {
                ink.UnionRect(ink, CRect(x, y, x + 1, y + 1));
            }
        }
    }
    EXPECT_FALSE(ink.IsRectEmpty()) << "the title is drawn";
    EXPECT_LT(ink.left - text.left, 4) << "left-aligned";
    // The title area's centre is at y 39, and the ink's centre must be within 2 of it.
    EXPECT_NEAR(ink.CenterPoint().y, text.CenterPoint().y, 2) << "vertically centred";

    display->MoveMouse(BoxPoint());
    const LumoUI::HeadlessImage hover = Shown(hwnd);
    // State 1 is the hover face, which differs from the normal picture somewhere inside kBox.
    EXPECT_EQ(box_->GetState(), 1);
    EXPECT_GT(differ(hover, normal, kBox), 0) << "the hover look";

    ASSERT_NE(Open(), nullptr);
    const LumoUI::HeadlessImage open = Shown(hwnd);
    EXPECT_GT(differ(open, normal, kBox), 0) << "the pressed look while open";
    box_->GetDropDown()->DestroyWindow();
    Pump();

    // SetEnabled(0) gives state 3 and a face that differs from the normal one.
    box_->SetEnabled(0);
    EXPECT_EQ(box_->GetState(), 3);
    EXPECT_GT(differ(Shown(hwnd), normal, kBox), 0) << "the disabled look";
    display->Click(BoxPoint());
    Pump();
    EXPECT_EQ(box_->GetDropDown(), nullptr) << "a disabled box does not open";
    // SetCurSel(-1) leaves the face without a title.
    box_->SetEnabled(1);
    // The pointer is moved away so the box draws its normal face again, not the hover face, before
    // it is compared with the blank picture.
    display->MoveMouse(CPoint(1500, 900));
    box_->SetCurSel(-1);
    EXPECT_EQ(differ(Shown(hwnd), blank, kBox), 0);
}

TEST_F(ComboTest, OperationsOnItemsAndTheSelectionRefuseBadValues) {
    ASSERT_NE(Make(0), nullptr);
    // AddItem returns the new item's index: 0, then 1.
    EXPECT_EQ(box_->AddItem(L"one", 1), 0);
    EXPECT_EQ(box_->AddItem(L"three", 3), 1);
    // InsertItem returns the index of the last item, not the position it inserted at: "two" goes
    // in at 1, making three items and returning 2.
    EXPECT_EQ(box_->InsertItem(1, L"two", 2), 2) << "the index of the last item";
    // Positions below 0 or above the count are refused with -1; with three items, position 4 is
    // out of range and 3 appends.
    EXPECT_EQ(box_->InsertItem(-2, L"bad"), -1);
    EXPECT_EQ(box_->InsertItem(4, L"bad"), -1);
    EXPECT_EQ(box_->InsertItem(3, L"four", 4), 3) << "at the count: appended";
    EXPECT_EQ(box_->GetItemText(1), L"two");

    EXPECT_EQ(box_->GetCurData(), 0) << "no selection";
    // SelectData returns 1 when it finds the data and selects that item: data 3 is "three" at row
    // 2.
    EXPECT_EQ(box_->SelectData(3), 1);
    EXPECT_EQ(box_->GetCurSel(), 2);
    EXPECT_EQ(box_->GetTitle(), L"three");
    EXPECT_EQ(box_->SelectData(99), 0);
    EXPECT_EQ(box_->GetCurSel(), 2) << "an unknown value leaves the selection";
    // Indexes of 4 or more and below -1 are refused with 0, and the selection stays.
    for (int bad : {4, 100, -2}) {
        EXPECT_EQ(box_->SetCurSel(bad), 0) << bad;
        EXPECT_EQ(box_->GetCurSel(), 2) << bad;
    }
    // The items are now one, two, three, four with data 1 to 4, so data 4 is at row 3 and data 5
    // is absent.
    EXPECT_EQ(box_->FindData(4), 3);
    EXPECT_EQ(box_->FindData(5), -1);
    // Out-of-range rows give data 0, and setters on them return 0.
    EXPECT_EQ(box_->GetItemData(7), 0);
    EXPECT_EQ(box_->SetItemData(7, 1), 0);
    EXPECT_EQ(box_->SetItemText(-1, L"x"), 0);

    // The selection follows its item when items come or go before it.
    EXPECT_EQ(box_->InsertItem(0, L"zero", 0), 4);
    EXPECT_EQ(box_->GetCurSel(), 3);
    EXPECT_EQ(box_->GetCurData(), 3);
    // Deleting row 0 moves it back to 2, still on data 3.
    EXPECT_EQ(box_->DeleteItem(0), 1);
    EXPECT_EQ(box_->GetCurSel(), 2);
    EXPECT_EQ(box_->GetCurData(), 3);
    // A delete past the end returns 0 and changes nothing.
    EXPECT_EQ(box_->DeleteItem(9), 0);
    // Renaming the selected item renames the title; deleting it leaves nothing selected.
    EXPECT_EQ(box_->SetItemText(2, L"THREE"), 1);
    EXPECT_EQ(box_->GetTitle(), L"THREE");
    EXPECT_EQ(box_->DeleteItem(2), 1);
    EXPECT_EQ(box_->GetCurSel(), -1);
    EXPECT_EQ(box_->GetTitle(), L"");
    EXPECT_EQ(box_->GetCurData(), 0);

    // Selecting again before DelAllItems shows that clearing every item also clears the selection
    // and the title.
    EXPECT_EQ(box_->SetCurSel(0), 1);
    EXPECT_EQ(box_->DelAllItems(), 1);
    EXPECT_EQ(box_->GetCount(), 0);
    EXPECT_EQ(box_->GetCurSel(), -1);
    EXPECT_EQ(box_->GetTitle(), L"");
    // None of the calls in this test sent a notification, only the user input in the other tests.
    EXPECT_TRUE(Choices().empty()) << "setters notify nothing";
}

}  // namespace
}  // namespace controlstest
