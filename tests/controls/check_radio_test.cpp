// Check boxes and radio buttons through injected input: the eight looks, toggling by click
// and by Space, quiet SetCheck, and radio groups that keep exactly one button checked.
#include "controls_test_support.h"
#include "lumoui/controls/c_check_button.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/core/m_panel.h"

namespace controlstest {
namespace {

using LumoUI::CCheckButton;
using LumoUI::CRadioButton;
using CheckTest = ControlsTest;

// The strip has one 16 by 16 frame for each of the eight states, and kFrameColors gives the colour
// of each frame, so the pixel at the frame point shows which state is drawn.
TEST_F(CheckTest, ACheckBoxShowsTheFrameOfEachStateItsInputGives) {
    WriteStrip("check.png", 8, 16, 16);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    auto* box = static_cast<CCheckButton*>(
        dlg.CreateControl(L"CCheckButton", 20, CRect(40, 40, 160, 60), L"", 1, 1));
    ASSERT_EQ(box->SetImage(L"check.png", 8), 1);
    EXPECT_EQ(box->IsTabStop(), 1);
    const CPoint frame(45, 50);  // the frame sits at the left edge, centred
    const CPoint inside(100, 50);
    struct Step {
        const char* what;
        std::function<void()> act;
        int state;
        std::vector<UINT> notes;
    };
    // The steps run in order, each one starting from the state the step before left. Read from the
    // table, states 0 to 3 are unchecked (normal, hover, pressed, disabled) and 4 to 7 are the
    // checked ones, so the click moves from pressed 2 to checked hover 5.
    const Step steps[] = {
        {"shown", [] {}, 0, {}},
        {"hover", [&] { display->MoveMouse(Screen(inside.x, inside.y)); }, 1, {}},
        {"press", [&] { display->PressButton(Screen(inside.x, inside.y)); }, 2, {}},
        {"click", [&] { display->ReleaseButton(Screen(inside.x, inside.y)); }, 5, {MN_CLICKED}},
        {"leave", [&] { display->MoveMouse(Screen(250, 150)); }, 4, {}},
        {"press and leave",
         [&] {
             display->AdvanceTime(1000);
             display->PressButton(Screen(inside.x, inside.y));
             // The release happens outside the box, so there is no click and no toggle, and the
             // box stays checked and normal (4).
             display->MoveMouse(Screen(250, 150));
             display->ReleaseButton(Screen(250, 150));
         },
         4,
         {}},
        {"disable", [&] { box->SetEnabled(0); }, 7, {}},
        {"click disabled", [&] { display->Click(Screen(inside.x, inside.y)); }, 7, {}},
        {"enable", [&] { box->SetEnabled(1); }, 4, {}},
        {"quiet uncheck", [&] { box->SetCheck(0); }, 0, {}},
        {"disable unchecked", [&] { box->SetEnabled(0); }, 3, {}},
        {"enable", [&] { box->SetEnabled(1); }, 0, {}},
    };
    // The notes are cleared before each step, so each expectation covers only what that step
    // reports.
    for (const Step& step : steps) {
        dlg.notes.clear();
        step.act();
        Pump();
        EXPECT_EQ(box->GetState(), step.state) << step.what;
        EXPECT_TRUE(SameColor(At(hwnd, frame.x, frame.y), kFrameColors[step.state])) << step.what;
        EXPECT_EQ(Codes(dlg.notes), step.notes) << step.what;
    }
}

TEST_F(CheckTest, SpaceTogglesAFocusedBoxAndSetCheckIsQuietAndRefusedWhenDisabled) {
    TestDialog dlg;
    dlg.Open();
    auto* box = static_cast<CCheckButton*>(
        dlg.CreateControl(L"CCheckButton", 20, CRect(40, 40, 160, 60), L"Sound", 1, 1));
    // With no control focused, Space reaches no box.
    display->PressKey(VK_SPACE);
    Pump();
    EXPECT_EQ(box->GetCheck(), 0) << "not focused";

    dlg.SetFocusControl(box);
    display->PressKey(VK_SPACE);
    Pump();
    EXPECT_EQ(box->GetCheck(), 1);
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes[0].code, MN_CHECKCHANGED);
    // lparam carries the new check, 1.
    EXPECT_EQ(dlg.notes[0].lparam, 1);

    dlg.notes.clear();
    EXPECT_EQ(box->SetCheck(0), 0);
    // In these calls SetCheck returns the check the box ends up with, and no call sends a note.
    EXPECT_EQ(box->SetCheck(7), 1) << "any non-zero value checks";
    EXPECT_TRUE(dlg.notes.empty());
    box->SetCheck(0);
    box->SetEnabled(0);
    EXPECT_EQ(box->SetCheck(1), 0) << "a disabled box keeps its check";
    EXPECT_EQ(box->GetCheck(), 0);

    // The focus moves on while the box is disabled; enabled again, it no longer takes Space.
    dlg.SetFocusControl(nullptr);
    // Enabling the box does not give it the focus back, so the next Space does not reach it.
    box->SetEnabled(1);
    display->PressKey(VK_SPACE);
    Pump();
    EXPECT_EQ(box->GetCheck(), 0);
}

// The box is built directly over a RecordingOwner and its handlers are called directly, with no
// window or injected input.
TEST_F(CheckTest, DisabledWhilePressedTheBoxIsNotLeftHoldingThePress) {
    RecordingOwner owner;
    CCheckButton box(&owner, 3, CRect(0, 0, 100, 20), L"", 1, 1);
    box.OnControlLButtonDown(MK_LBUTTON, CPoint(10, 10));
    box.SetEnabled(0);
    // The release arrives while the box is disabled and is dropped. After the box is enabled
    // again, a move must show hover (1), not a press still held.
    box.OnControlLButtonUp(0, CPoint(10, 10));  // missed: disabled
    box.SetEnabled(1);
    box.OnControlMouseMove(0, CPoint(10, 10));
    EXPECT_EQ(box.GetState(), 1) << "hover works again";
    EXPECT_TRUE(owner.notes.empty());
}

class RadioTest : public ControlsTest {
protected:
    // Each row is 20 pixels high, and rows are 30 pixels apart.
    CRadioButton* Radio(TestDialog& dlg, UINT id, int row, const wchar_t* group) {
        auto* r = static_cast<CRadioButton*>(dlg.CreateControl(
            L"CRadioButton", id, CRect(20, 20 + row * 30, 200, 40 + row * 30), L"", 1, 1));
        r->SetGroupName(group);
        return r;
    }
    static std::vector<int> Checks(const std::vector<CRadioButton*>& radios) {
        std::vector<int> checks;
        for (const CRadioButton* r : radios) {
            checks.push_back(r->GetCheck());
        }
        return checks;
    }
    // y = 30 + row * 30 is the vertical middle of that row's button.
    void ClickRow(int row) {
        display->AdvanceTime(1000);  // no double clicks
        display->Click(Screen(100, 30 + row * 30));
        Pump();
    }
};

TEST_F(RadioTest, AClickLeavesExactlyOneCheckedInItsGroupAndNotifiesOnce) {
    TestDialog dlg;
    dlg.Open();
    // The fourth button's group name differs only in case, so it is in a group of its own.
    const std::vector<CRadioButton*> radios = {Radio(dlg, 1, 0, L"mode"), Radio(dlg, 2, 1, L"mode"),
                                               Radio(dlg, 3, 2, L"mode"),
                                               Radio(dlg, 4, 3, L"Mode")};
    EXPECT_STREQ(radios[0]->GetClassNameW(), L"RadioButton");
    // The button in the other group is checked up front to show that clicks in "mode" leave it
    // checked.
    radios[3]->SetCheck(1);
    const struct {
        int row;
        std::vector<int> checks;
    } clicks[] = {
        {0, {1, 0, 0, 1}}, {2, {0, 0, 1, 1}},
        {2, {0, 0, 1, 1}},                     // a checked button stays checked and still notifies
        {1, {0, 1, 0, 1}}, {3, {0, 1, 0, 1}},  // another group name (names are case-sensitive)
    };
    for (const auto& c : clicks) {
        dlg.notes.clear();
        ClickRow(c.row);
        EXPECT_EQ(Checks(radios), c.checks) << "row " << c.row;
        ASSERT_EQ(dlg.notes.size(), 1u) << "row " << c.row;
        EXPECT_EQ(dlg.notes[0].code, MN_CLICKED);
        EXPECT_EQ(dlg.notes[0].id, static_cast<UINT>(c.row + 1));
    }

    // Quietly: SetCheck clears the group, SetControlCheck leaves it alone; a disabled member
    // is unchecked with the others.
    dlg.notes.clear();
    // SetControlCheck checks only this disabled button, so two buttons of "mode" are checked at
    // once.
    radios[2]->SetEnabled(0);
    radios[2]->SetControlCheck(1);
    EXPECT_EQ(Checks(radios), (std::vector<int>{0, 1, 1, 1}));
    // SetCheck unchecks every other member of the group, including the disabled one.
    EXPECT_EQ(radios[0]->SetCheck(1), 1);
    EXPECT_EQ(Checks(radios), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(radios[2]->SetCheck(1), 0) << "disabled";
    EXPECT_TRUE(dlg.notes.empty());

    // Space on the focused button checks it and notifies the check change.
    dlg.SetFocusControl(radios[1]);
    display->PressKey(VK_SPACE);
    Pump();
    EXPECT_EQ(Checks(radios), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_CHECKCHANGED}));
}

TEST_F(RadioTest, InsideAContainerTheGroupIsTheContainersChildren) {
    TestDialog dlg;
    LumoUI::MPanel* page = nullptr;
    dlg.build = [&](TestDialog& d) { page = d.Add<LumoUI::MPanel>(9, CRect(0, 0, 300, 200), 1); };
    dlg.Open();
    std::vector<CRadioButton*> radios;
    for (int row = 0; row < 2; ++row) {
        radios.push_back(static_cast<CRadioButton*>(page->CreateControl(
            L"CRadioButton", 10 + row, CRect(20, 20 + row * 30, 200, 40 + row * 30), L"", 1, 1)));
    }
    // This button lies in row 4 on the dialog itself, outside the panel, and has the same empty
    // group name as the panel's buttons.
    CRadioButton* outside = Radio(dlg, 30, 4, L"");  // the same (empty) name, another parent
    outside->SetCheck(1);
    // Trace: row 0 checks the first panel button, then row 1 moves the check to the second; the
    // outside button keeps its own check.
    ClickRow(0);
    ClickRow(1);
    EXPECT_EQ(Checks(radios), (std::vector<int>{0, 1}));
    EXPECT_EQ(outside->GetCheck(), 1);
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_CLICKED, MN_CLICKED}));
    EXPECT_EQ(dlg.notes[1].id, 11u) << "the button's own id reaches the dialog";

    // Without a parent there are no siblings to reset, and ResetGroupCheck returns 0.
    CRadioButton orphan(nullptr, 1, CRect(), L"", 1, 1);
    EXPECT_EQ(orphan.ResetGroupCheck(), 0) << "no parent";
}

TEST_F(RadioTest, TheTitleFollowsTheFrameAndTheAlignments) {
    WriteStrip("radio.png", 8, 16, 16);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    CRadioButton* r = Radio(dlg, 1, 0, L"");
    r->SetImage(L"radio.png", 8);
    r->SetTitle(L"Wave");
    const CRect row(20, 20, 200, 40);
    // Ink gives the box around the pixels that differ from the background. Starting at x 37 leaves
    // out the 16-pixel frame, which runs from 20 to 36.
    const CRect left = Ink(Shown(hwnd), CRect(37, 20, 200, 40), kBackground);
    ASSERT_FALSE(left.IsRectEmpty());
    // The title starts after the 16-pixel frame and an 8-pixel gap, with up to 2 pixels to spare.
    EXPECT_GE(left.left, 20 + 16 + 8);
    EXPECT_LE(left.left, 20 + 16 + 8 + 2);
    r->SetAlignment(1);
    const CRect centred = Ink(Shown(hwnd), CRect(37, 20, 200, 40), kBackground);
    // With alignment 1 the title is centred in the width left after the frame, so it moves well to
    // the right.
    EXPECT_GT(centred.left, left.left + 40) << "moved by half the free width";
    EXPECT_EQ(Ink(Shown(hwnd), CRect(200, row.top, 240, row.bottom), kBackground), CRect())
        << "nothing spills beyond the button";
}

}  // namespace
}  // namespace controlstest
