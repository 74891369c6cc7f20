// The control tree on its own, without a window: repaint requests, flags, look-up, routing
// among children, notifications through containers and the scroll bars of a panel.
#include "core_test_support.h"
#include "lumoui/controls/c_scroll_horizontal.h"
#include "lumoui/controls/c_scroll_vertical.h"
#include "lumoui/core/m_control_font.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/core/notifications.h"

namespace coretest {
namespace {

using LumoUI::MPanel;

// Gives MControlFont an empty DrawControl so the font tests can build one that paints nothing.
struct Label : LumoUI::MControlFont {
    using MControlFont::MControlFont;
    void DrawControl(HDC&, CRect) override {}
};

TEST(ControlRequests, ChangesAskTheOwnerToRepaintOnlyWhenSomethingChanged) {
    RecordingOwner owner;
    Probe probe(&owner, 5, CRect(10, 10, 50, 40));

    // Setting the values the probe already has records nothing, so only real changes reach the
    // owner.
    probe.SetVisible(1);
    probe.SetEnabled(1);
    EXPECT_TRUE(owner.updates.empty()) << "the same values change nothing";

    // The single request covers the old place (10,10,50,40) and the new one (30,20,90,60)
    // together: (10,10,90,60), with code 1.
    probe.SetRect(CRect(30, 20, 90, 60));
    ASSERT_EQ(owner.updates.size(), 1u);
    EXPECT_EQ(owner.updates[0].rect, CRect(10, 10, 90, 60)) << "old and new place";
    EXPECT_EQ(owner.updates[0].code, 1);
    EXPECT_EQ(owner.updates[0].control, &probe);

    probe.SetVisible(0);
    ASSERT_EQ(owner.updates.size(), 2u);
    EXPECT_EQ(owner.updates[1].rect, CRect(30, 20, 90, 60)) << "hiding repaints the old place";

    owner.updates.clear();
    // While hidden, moving, disabling and an unforced UpdateControl(1, 0) record nothing. A second
    // argument of 1 forces the request.
    probe.SetRect(CRect(0, 0, 5, 5));
    probe.SetEnabled(0);
    probe.UpdateControl(1, 0);
    EXPECT_TRUE(owner.updates.empty()) << "a hidden control asks for nothing";
    probe.UpdateControl(1, 1);
    EXPECT_EQ(owner.updates.size(), 1u) << "unless forced";

    owner.updates.clear();
    // A second argument of 0 shows the probe without a request. UpdateAControl(0, 0) then sends
    // one with code 0.
    probe.SetVisible(1, 0);
    EXPECT_TRUE(owner.updates.empty()) << "shown without a repaint request";
    EXPECT_TRUE(probe.IsVisible());
    probe.UpdateAControl(0, 0);
    ASSERT_EQ(owner.updates.size(), 1u);
    EXPECT_EQ(owner.updates[0].code, 0) << "the cached image stays valid";
}

TEST(ControlTree, ParentVisibilityLookUpAndClassTags) {
    RecordingOwner dialog(L"MDialog");
    RecordingOwner elsewhere;
    Probe page(&dialog, 1, CRect(0, 0, 100, 100));
    // Builds page > inner > deep, plus an area child that reuses deep's identifier 3, to show the
    // order of the look-up.
    Probe* inner = AddChild(page, 2, CRect(10, 10, 20, 20));
    Probe* deep = AddChild(*inner, 3, CRect(12, 12, 18, 18));
    Probe* area =
        static_cast<Probe*>(page.AddArea(std::make_unique<Probe>(&page, 3, CRect(0, 0, 100, 100))));

    // The check walks the parent chain: a hidden page makes deep report 0 although deep itself is
    // visible. A probe with no parent reports 0. One under the untagged owner `elsewhere` reports
    // 1.
    EXPECT_EQ(deep->IsParentVisible(), 1);
    page.SetVisible(0);
    EXPECT_EQ(deep->IsParentVisible(), 0) << "inside a hidden page, though itself visible";
    EXPECT_EQ(Probe(nullptr, 9, CRect()).IsParentVisible(), 0) << "no parent";
    EXPECT_EQ(Probe(&elsewhere, 9, CRect()).IsParentVisible(), 1) << "owned by another window";

    // Both deep and the area use identifier 3. The look-up returns deep, so children and their
    // subtrees are searched before area children.
    EXPECT_EQ(page.GetControl(3), deep) << "children and their subtrees before area children";
    EXPECT_EQ(page.GetControl(2), inner);
    EXPECT_EQ(page.GetControl(7), nullptr);
    EXPECT_NE(area, nullptr);

    // The tag compares case by case, and a null name never matches.
    EXPECT_TRUE(page.IsClass(L"TalControl"));
    EXPECT_FALSE(page.IsClass(L"talcontrol")) << "tags compare exactly";
    EXPECT_FALSE(page.IsClass(nullptr));
    EXPECT_TRUE(dialog.IsClass(L"MDialog"));

    // Removing inner takes deep with it, so identifier 3 then finds the area. GetControls is
    // empty, so area children are not counted in it.
    page.RemoveControl(inner);
    EXPECT_EQ(page.GetControl(3), area);
    EXPECT_EQ(page.GetControls().size(), 0u);
}

// Both above (added later) and disabled cover (60,60). The press skips the disabled one and goes
// to above. The release at (300,300) lies outside every child and still goes to the child that was
// pressed.
TEST(ControlRouting, APressGoesToTheTopmostChildUnderThePoint) {
    RecordingOwner owner;
    Probe parent(&owner, 1, CRect(0, 0, 200, 200));
    Probe* below = AddChild(parent, 2, CRect(10, 10, 100, 100));
    Probe* above = AddChild(parent, 3, CRect(50, 50, 150, 150));
    Probe* disabled = AddChild(parent, 4, CRect(50, 50, 80, 80));
    disabled->SetEnabled(0);

    parent.OnLButtonDown(0, CPoint(60, 60));
    parent.OnLButtonUp(0, CPoint(300, 300));
    EXPECT_EQ(above->Count("down"), 1);
    EXPECT_EQ(above->Last("up").pt, CPoint(300, 300)) << "the release follows the press";
    EXPECT_EQ(below->Count("down") + disabled->Count("down") + parent.Count("down"), 0);

    parent.OnLButtonDown(0, CPoint(20, 20));
    EXPECT_EQ(below->Count("down"), 1);
    // (190,10) is inside the parent but on no child, so the press goes to the child last made hot,
    // below.
    parent.OnLButtonDown(0, CPoint(190, 10));
    EXPECT_EQ(below->Count("down"), 2) << "a press on no child keeps the hot child";
}

TEST(ControlRouting, HoverFollowsTheMouseAndTheHeldButtonKeepsIt) {
    RecordingOwner owner;
    Probe parent(&owner, 1, CRect(0, 0, 200, 200));
    Probe* a = AddChild(parent, 2, CRect(10, 10, 50, 50));
    Probe* b = AddChild(parent, 3, CRect(60, 10, 100, 50));

    // Moving from a onto b also gives a the move, so it can see the pointer leave. b records two
    // moves for that single move of the parent.
    EXPECT_EQ(parent.OnMouseMove(0, CPoint(20, 20)), 1);
    parent.OnMouseMove(0, CPoint(70, 20));
    EXPECT_EQ(a->Last("move").pt, CPoint(70, 20)) << "the child left sees the move";
    EXPECT_EQ(b->Count("move"), 2);

    parent.OnLButtonDown(0, CPoint(70, 20));
    a->calls.clear();
    // After the press on b, moving over a with the button held goes to b only.
    parent.OnMouseMove(MK_LBUTTON, CPoint(20, 20));
    EXPECT_EQ(b->Last("move").pt, CPoint(20, 20)) << "while held, the pressed child keeps it";
    EXPECT_EQ(a->Count("move"), 0);
}

TEST(ControlRouting, ADoubleClickReachesWhatTheFirstClickShowedUnderThePointer) {
    // A record button that hides itself for a stop button in its place: clicking the place
    // twice quickly stops again.
    RecordingOwner owner;
    // Record and stop share one rectangle, and only one is visible at a time. The first click
    // hides record and shows stop, and the double click at the same point must reach stop.
    MPanel panel(&owner, 1, CRect(0, 0, 200, 200), 1);
    Probe* record = AddChild(panel, 2, CRect(10, 10, 60, 60));
    Probe* stop = AddChild(panel, 3, CRect(10, 10, 60, 60));
    stop->SetVisible(0);
    panel.OnMouseMove(0, CPoint(20, 20));
    panel.OnLButtonDown(0, CPoint(20, 20));
    panel.OnLButtonUp(0, CPoint(20, 20));
    record->SetVisible(0);
    stop->SetVisible(1);
    panel.OnLButtonDblClk(0, CPoint(20, 20));
    EXPECT_EQ(record->Count("down"), 1);
    EXPECT_EQ(stop->Count("down"), 1) << "taken as a press of the button shown";
}

TEST(ControlRouting, DoubleClickIsASecondPressWhereDoubleClicksAreOff) {
    struct Case {
        int childDoubleClicks;
        int downs;
        int dblclks;
    };
    // With the child's double clicks off, the double click arrives as a second press: 2 downs, 0
    // double clicks. With them on: 1 and 1. A lone leaf, called directly, follows the same rule.
    for (const Case c : {Case{0, 2, 0}, Case{1, 1, 1}}) {
        RecordingOwner owner;
        MPanel panel(&owner, 1, CRect(0, 0, 200, 200), 1);  // double clicks on
        Probe* child = AddChild(panel, 5, CRect(10, 10, 60, 60));
        child->SetDoubleClicks(c.childDoubleClicks);
        panel.OnLButtonDown(0, CPoint(20, 20));
        panel.OnLButtonUp(0, CPoint(20, 20));
        panel.OnLButtonDblClk(0, CPoint(20, 20));
        EXPECT_EQ(child->Count("down"), c.downs) << c.childDoubleClicks;
        EXPECT_EQ(child->Count("dblclk"), c.dblclks) << c.childDoubleClicks;

        Probe leaf(&owner, 6, CRect(0, 0, 10, 10));
        leaf.SetDoubleClicks(c.childDoubleClicks);
        leaf.OnLButtonDblClk(0, CPoint(5, 5));
        EXPECT_EQ(leaf.Count("down"), 1 - c.childDoubleClicks);
        EXPECT_EQ(leaf.Count("dblclk"), c.childDoubleClicks);
    }
}

TEST(ControlRouting, KeysDescendToTheFocusedChild) {
    RecordingOwner owner;
    Probe parent(&owner, 1, CRect(0, 0, 200, 200));
    Probe* hovered = AddChild(parent, 2, CRect(10, 10, 50, 50));
    Probe* focused = AddChild(parent, 3, CRect(60, 10, 100, 50));
    focused->SetControlFocus(1);
    // Makes hovered the hot child. The key still goes to focused while focused holds the focus.
    parent.OnMouseMove(0, CPoint(20, 20));

    EXPECT_EQ(parent.OnKeyDown('A', 1, 17), 1);
    EXPECT_EQ(focused->Last("key").a, static_cast<UINT>('A'));
    EXPECT_EQ(focused->Last("key").b, 17u);
    EXPECT_EQ(hovered->Count("key") + parent.Count("key"), 0);

    // Once the focus is dropped, the next key goes to the hot child. The probes leave key-up
    // unhandled, so the parent returns 0.
    focused->SetControlFocus(0);
    parent.OnKeyDown('B', 1, 0);
    EXPECT_EQ(hovered->Count("key"), 1) << "without focus, the hot child first";
    EXPECT_EQ(parent.OnKeyUp('B', 1, 0), 0);
}

TEST(Panel, ScrollBarsAppearOnlyForContentLargerThanThePanel) {
    RecordingOwner owner;
    // The panel builds its two bars itself as its first children, with identifiers 1 and 2. Each
    // bar is a 7-pixel strip on the right or bottom edge and starts hidden.
    MPanel panel(&owner, 1, CRect(0, 0, 100, 80), 1);
    auto* vertical = panel.GetScrollVertical();
    auto* horizontal = panel.GetScrollHorizontal();
    ASSERT_EQ(panel.GetControls().size(), 2u);
    EXPECT_EQ(vertical->GetControlID(), 1u);
    EXPECT_EQ(horizontal->GetControlID(), 2u);
    EXPECT_NE(dynamic_cast<LumoUI::CScrollVertical*>(vertical), nullptr)
        << "the bars the controls registered, not bare models";
    EXPECT_NE(dynamic_cast<LumoUI::CScrollHorizontal*>(horizontal), nullptr);
    EXPECT_EQ(vertical->GetRect(), CRect(93, 0, 100, 80));
    EXPECT_EQ(horizontal->GetRect(), CRect(0, 73, 100, 80));
    EXPECT_FALSE(vertical->IsVisible());
    EXPECT_FALSE(horizontal->IsVisible());
    EXPECT_TRUE(panel.GetDblClk());

    // A virtual height equal to the panel height (80) keeps the bar hidden. A height of 300 shows
    // it and sets the bar's maximum range to 300.
    panel.SetVirtualHeight(80);
    EXPECT_FALSE(vertical->IsVisible()) << "content that fits";
    panel.SetVirtualHeight(300);
    EXPECT_TRUE(vertical->IsVisible());
    EXPECT_EQ(vertical->GetScrollMaxRange(), 300);
    panel.SetVirtualWidth(150);
    EXPECT_TRUE(horizontal->IsVisible());

    // SetRect resets the virtual size to 0, which hides both bars until the content size is set
    // again.
    panel.SetRect(CRect(0, 0, 120, 90));
    EXPECT_FALSE(vertical->IsVisible()) << "a new rectangle drops the virtual size";
    EXPECT_FALSE(horizontal->IsVisible());
    EXPECT_EQ(panel.GetVirtualHeight(), 0);
}

TEST(Panel, TheWheelScrollsByTheStepAndPointsMoveIntoTheContent) {
    RecordingOwner owner;
    MPanel panel(&owner, 1, CRect(0, 0, 100, 100), 1);
    Probe* content = AddChild(panel, 7, CRect(0, 100, 100, 200));
    // Identifier 1 is also the vertical bar's, and the panel passes points to identifier 1 without
    // the scroll offset. handlesScroll false keeps both probes from taking the wheel.
    Probe* fixed = AddChild(panel, 1, CRect(0, 0, 20, 20));  // placed like a scroll bar
    content->handlesScroll = false;
    fixed->handlesScroll = false;
    panel.SetVirtualHeight(300);
    auto* bar = panel.GetScrollVertical();

    // Direction 0 at position 0 cannot move, so the call reports 0.
    EXPECT_EQ(panel.OnScroll(1, 0, CPoint(50, 50)), 0) << "already at the top";
    for (int i = 0; i < 15; ++i) {
        panel.OnScroll(1, 1, CPoint(50, 50));
    }
    // 15 notches reach 150, so each notch moves the bar by 10. The content offset scales the bar
    // range onto the hidden height.
    EXPECT_EQ(bar->GetScrollCurrentPos(), 150);
    EXPECT_EQ(panel.GetScrollOffsetY(), 100) << "(300 - 100) * 150 / 300";

    panel.OnLButtonDown(0, CPoint(10, 10));
    EXPECT_EQ(fixed->Last("down").pt, CPoint(10, 10)) << "identifier 1: the point as received";
    panel.OnLButtonDown(0, CPoint(50, 50));
    EXPECT_EQ(content->Last("down").pt, CPoint(50, 150)) << "content coordinates";

    // Another 40 notches would pass 300, but the position stops at the maximum.
    for (int i = 0; i < 40; ++i) {
        panel.OnScroll(1, 1, CPoint(50, 50));
    }
    EXPECT_EQ(bar->GetScrollCurrentPos(), 300) << "limited to the maximum";
    panel.SetEnableScroll(0);
    EXPECT_EQ(panel.OnScroll(1, 0, CPoint(50, 50)), 0);
}

// The click is raised two panels deep, yet the owner receives it once with the button's own
// identifier (42) and its parameters.
TEST(Panel, PassesNotificationsAndStateOnToItsChildren) {
    RecordingOwner owner;
    MPanel page(&owner, 1, CRect(0, 0, 100, 100), 1);
    MPanel* inner = AddChild<MPanel>(page, 2, CRect(0, 0, 50, 50), 1);
    Probe* button = AddChild(*inner, 42, CRect(0, 0, 10, 10));

    button->SendMessageW(MN_CLICKED, 3, 4);
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0].id, 42u) << "the sender's own identifier reaches the dialog";
    EXPECT_EQ(owner.notes[0].code, MN_CLICKED);
    EXPECT_EQ(owner.notes[0].wparam, 3u);
    EXPECT_EQ(owner.notes[0].lparam, 4);

    // Disabling the outer panel disables every descendant, both the inner panel and the button.
    page.SetEnabled(0);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(inner->IsEnabled());
}

TEST(ControlFont, ImagesNeedAPaintManager) {
    RecordingOwner owner;
    // The owner has no paint manager, so SetImage returns 0, no image is kept and its size is
    // zero. The font width is 14.
    Label label(&owner, 1, CRect(0, 0, 10, 10), L"Title", 1, 1, 1);
    EXPECT_EQ(label.SetImage(L"btn_apply.png", 4), 0);
    EXPECT_EQ(label.GetImage(), nullptr);
    EXPECT_EQ(label.GetImageSize(), CSize(0, 0));
    EXPECT_EQ(label.GetTitle(), L"Title");
    EXPECT_EQ(label.GetFontWidth(), 14);

    owner.updates.clear();
    label.SetAlignment(1, 4);
    // The first call records one request. Repeating alignment 1 records none, so an unchanged
    // value costs no repaint.
    label.SetAlignment(1);
    EXPECT_EQ(owner.updates.size(), 1u) << "only the change repaints";
    label.SetTitle(L"Other");
    EXPECT_EQ(label.GetTitle(), L"Other");
    EXPECT_EQ(owner.updates.size(), 2u);
}

}  // namespace
}  // namespace coretest
