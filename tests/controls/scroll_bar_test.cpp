// The scroll bars: where the thumb goes for a range, a position and a page, and how far a move
// takes the position; on the headless display, a panel of many children scrolled by dragging
// the thumb, by presses on the track and by the wheel.
#include <string>

#include "lumoui/controls/c_scroll_horizontal.h"
#include "lumoui/controls/c_scroll_vertical.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/core/notifications.h"
#include "skinned_controls_test.h"

namespace controlstest {
namespace {

using coretest::Probe;
using coretest::RecordingOwner;
using LumoUI::CScrollHorizontal;
using LumoUI::CScrollVertical;
using LumoUI::MPanel;
using LumoUI::MScroll;

// The thumb along the bar's length: where it starts from the bar's start, and how long it is.
struct Along {
    int start = 0;
    int length = 0;
    bool operator==(const Along&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Along& a) {
    return out << "[" << a.start << ", +" << a.length << ")";
}

CPoint Moved(CPoint pt, int dx, int dy) {
    return CPoint(pt.x + dx, pt.y + dy);
}

Along ThumbOf(const MScroll& bar, bool vertical) {
    const CRect thumb = bar.GetThumbRect();
    const CRect rect = bar.GetRect();
    return vertical ? Along{thumb.top - rect.top, thumb.Height()}
                    : Along{thumb.left - rect.left, thumb.Width()};
}

TEST(ScrollBar, TheThumbShowsThePageAndThePositionAlongEitherBar) {
    const struct {
        const char* what;
        int length;
        int maximum, position, page;
        Along thumb;
        int shownPosition;
        bool scrollable;
    } cases[] = {
        // A derived page of 300 gives 90 pixels, lengthened to the 100 a thumb has at least.
        {"at the start", 300, 1000, 0, 0, {0, 100}, 0, true},
        {"in the middle", 300, 1000, 500, 0, {100, 100}, 500, true},
        {"at the end", 300, 1000, 1000, 0, {200, 100}, 1000, true},
        {"past the end", 300, 1000, 2500, 0, {200, 100}, 1000, true},
        {"before the start", 300, 1000, -40, 0, {0, 100}, 0, true},
        {"a long page", 300, 1000, 0, 600, {0, 180}, 0, true},
        // Ten bar lengths are less than the maximum: the page is a tenth of it (500).
        {"a long range", 100, 5000, 5000, 0, {50, 50}, 5000, true},
        {"a short bar", 120, 1000, 1000, 0, {50, 70}, 1000, true},
        {"a very short bar", 40, 1000, 1000, 0, {20, 20}, 1000, true},
        {"the page covers the range", 300, 200, 0, 0, {0, 300}, 0, false},
        {"no range", 300, 0, 50, 0, {0, 300}, 0, false},
    };
    RecordingOwner owner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScrollVertical vertical(&owner, 1, CRect(10, 20, 17, 20 + c.length), 1);
        CScrollHorizontal horizontal(&owner, 2, CRect(20, 10, 20 + c.length, 17), 1);
        for (MScroll* bar :
             {static_cast<MScroll*>(&vertical), static_cast<MScroll*>(&horizontal)}) {
            const bool isVertical = bar == &vertical;
            SCOPED_TRACE(isVertical ? "vertical" : "horizontal");
            bar->SetScrollInfo(c.maximum, c.position, c.page, 10);
            EXPECT_EQ(ThumbOf(*bar, isVertical), c.thumb);
            EXPECT_EQ(bar->GetScrollCurrentPos(), c.shownPosition);
            EXPECT_EQ(bar->IsScrollable(), c.scrollable);
        }
    }
    EXPECT_TRUE(owner.notes.empty()) << "positions set by code are not notified";

    // The position counted against the maximum less the bar's length (content pixels).
    CScrollVertical bar(&owner, 1, CRect(0, 0, 7, 300), 1);
    bar.SetScrollInfo(1000, 0, 0, 10);
    bar.SetScrollCurrentPosEx(350);
    EXPECT_EQ(ThumbOf(bar, true), (Along{100, 100})) << "350 of 700";
    // A new length derives the page again.
    bar.SetRect(CRect(0, 0, 7, 80));
    EXPECT_EQ(bar.GetScrollPage(), 100) << "a tenth of the maximum";
}

TEST(ScrollBar, MovesStayOnTheBarAndTellTheNewPosition) {
    RecordingOwner owner;
    CScrollVertical bar(&owner, 1, CRect(0, 0, 7, 300), 1);
    bar.SetScrollInfo(1000, 0, 0, 25);
    EXPECT_EQ(bar.MoveRange(-5), 0) << "already at the start";
    EXPECT_TRUE(owner.notes.empty());
    EXPECT_EQ(bar.MoveRange(50), 50);
    EXPECT_EQ(bar.GetScrollCurrentPos(), 250) << "50 of the 200 pixels the thumb can travel";
    EXPECT_EQ(bar.MoveRange(500), 150) << "as far as the end";
    EXPECT_EQ(bar.GetScrollCurrentPos(), 1000);
    ASSERT_EQ(owner.notes.size(), 2u);
    EXPECT_EQ(owner.notes[1].id, 1u);
    EXPECT_EQ(owner.notes[1].code, MN_POSCHANGED);
    EXPECT_EQ(owner.notes[1].wparam, 1000u);

    // What arrow buttons would send moves the thumb by the step.
    bar.OnMessage(4, 1, 0, 2);
    EXPECT_EQ(ThumbOf(bar, true).start, 175);
    bar.OnMessage(5, 2, 0, 2);
    EXPECT_EQ(ThumbOf(bar, true).start, 200);
    bar.OnMessage(4, 1, 0, 0);
    EXPECT_EQ(ThumbOf(bar, true).start, 200) << "only with lparam 2";
}

// A dialog with a panel of 200 rows of 20 pixels (160 pixels high: 8 rows in view), each
// row a probe of its own colour, and a probe beside the panel.
class ScrolledPanelTest : public SkinnedControlsTest {
protected:
    static constexpr int kRows = 200;
    static constexpr UINT kPanelId = 50;
    static constexpr CRect kPanel{20, 20, 120, 180};

    static ARGB RowColor(int row) {
        return 0xFF000000 | static_cast<ARGB>((row * 37 % 200 + 40) << 16) |
               static_cast<ARGB>((row * 91 % 200 + 40) << 8) | static_cast<ARGB>(row % 2 * 200);
    }

    void SetUp() override {
        SkinnedControlsTest::SetUp();
        dlg_.build = [&](TestDialog& d) {
            panel_ = d.Add<MPanel>(kPanelId, kPanel, 1);
            for (int i = 0; i < kRows; ++i) {
                const int top = kPanel.top + i * 20;
                Probe* row = coretest::AddChild(
                    *panel_, 100 + i, CRect(kPanel.left, top, kPanel.right - 10, top + 20));
                row->color = RowColor(i);
                row->handlesScroll = false;
                rows_.push_back(row);
            }
            panel_->SetVirtualHeight(kRows * 20);
            beside_ = d.Add(2000, CRect(200, 20, 260, 80));
        };
        dlg_.Open();
        Pump();
        bar_ = panel_->GetScrollVertical();
    }

    // The screen point of a client point of the dialog.
    CPoint At(int x, int y) const { return Screen(x, y); }
    CPoint OnThumb() const {
        const CRect thumb = bar_->GetThumbRect();
        return At(thumb.CenterPoint().x, thumb.CenterPoint().y);
    }
    std::vector<coretest::RecordingOwner::Note> PositionNotes() const {
        std::vector<coretest::RecordingOwner::Note> got;
        for (const auto& n : dlg_.notes) {
            if (n.id == 1 && n.code == MN_POSCHANGED) {
                got.push_back(n);
            }
        }
        return got;
    }

    TestDialog dlg_;
    MPanel* panel_ = nullptr;
    MScroll* bar_ = nullptr;
    std::vector<Probe*> rows_;
    Probe* beside_ = nullptr;
};

TEST_F(ScrolledPanelTest, DraggingTheThumbToTheEndShowsTheLastChild) {
    ASSERT_TRUE(bar_->IsVisible());
    EXPECT_EQ(bar_->GetRect(), CRect(113, 20, 120, 180));
    EXPECT_EQ(ThumbOf(*bar_, true), (Along{0, 100}));
    EXPECT_EQ(ScreenColor(At(50, 30)), RowColor(0));
    EXPECT_EQ(ScreenColor(At(50, 175)), RowColor(7));
    EXPECT_EQ(rows_[8]->renders, 0) << "rows out of view are not drawn";
    const int besideRenders = beside_->renders;

    display->MoveMouse(OnThumb());
    Pump();
    EXPECT_EQ(bar_->GetState(), 1) << "the thumb hovered";
    const CPoint grip = OnThumb();
    display->PressButton(grip);
    Pump();
    EXPECT_EQ(bar_->GetState(), 2);
    display->MoveMouse(Moved(grip, 0, 30));
    Pump();
    EXPECT_EQ(ThumbOf(*bar_, true).start, 30);
    EXPECT_EQ(bar_->GetScrollCurrentPos(), 2000) << "30 of the 60 pixels the thumb can travel";
    // Far beyond the bar, the thumb stops at the end and comes back from there at once.
    display->MoveMouse(Moved(grip, 40, 400));
    Pump();
    EXPECT_EQ(ThumbOf(*bar_, true).start, 60);
    display->MoveMouse(Moved(grip, 0, 50));
    Pump();
    EXPECT_EQ(ThumbOf(*bar_, true).start, 50);
    display->MoveMouse(Moved(grip, 0, 60));
    display->ReleaseButton(Moved(grip, 0, 60));
    Pump();
    EXPECT_EQ(bar_->GetScrollCurrentPos(), 4000);
    EXPECT_EQ(panel_->GetScrollOffsetY(), 4000 - 160);
    EXPECT_EQ(bar_->GetState(), 1) << "released over the thumb";
    ASSERT_FALSE(PositionNotes().empty()) << "the dialog hears of the moves";
    EXPECT_EQ(PositionNotes().back().wparam, 4000u);

    // The last child fills the bottom of the panel and takes the clicks there; the rows at
    // their old places are not hit.
    EXPECT_EQ(ScreenColor(At(50, 170)), RowColor(kRows - 1));
    EXPECT_EQ(ScreenColor(At(50, 25)), RowColor(kRows - 8));
    display->Click(At(50, 170));
    Pump();
    EXPECT_EQ(rows_[kRows - 1]->Count("down"), 1);
    EXPECT_EQ(rows_[kRows - 1]->Last("down").pt, CPoint(50, 170 + 3840)) << "content pixels";
    EXPECT_EQ(rows_[7]->Count("down"), 0);
    EXPECT_EQ(beside_->renders, besideRenders) << "what lies beside the panel is not drawn again";
}

TEST_F(ScrolledPanelTest, APressOnTheTrackPagesOnceTowardsThePress) {
    // A page is 400 of 4000: 16 of the bar's 160 pixels.
    const CPoint below = At(116, 150);
    display->PressButton(below);
    Pump();
    EXPECT_EQ(ThumbOf(*bar_, true).start, 16);
    EXPECT_EQ(bar_->GetScrollCurrentPos(), 16 * 4000 / 60);
    display->AdvanceTime(2000);
    display->MoveMouse(Moved(below, 0, 1));
    display->AdvanceTime(2000);
    EXPECT_EQ(ThumbOf(*bar_, true).start, 16) << "held down, the press still pages once";
    display->ReleaseButton(below);
    Pump();
    EXPECT_EQ(bar_->GetState(), 0);
    EXPECT_EQ(ScreenColor(At(50, 25)),
              RowColor(static_cast<int>(panel_->GetScrollOffsetY() + 5) / 20));

    display->Click(At(116, 170));
    display->Click(At(116, 170));
    display->Click(At(116, 170));
    display->Click(At(116, 170));
    Pump();
    EXPECT_EQ(ThumbOf(*bar_, true).start, 60) << "no further than the end";
    display->Click(At(116, 25));
    Pump();
    EXPECT_EQ(ThumbOf(*bar_, true).start, 44) << "a press above goes back a page";
    // 16, then 32, 48, 60 and nothing more, then 44: one notification per move.
    EXPECT_EQ(PositionNotes().size(), 5u);
    for (Probe* row : rows_) {
        ASSERT_EQ(row->Count("down"), 0) << "a press on the bar reaches no child";
    }
}

TEST_F(ScrolledPanelTest, TheWheelScrollsByTheStepAndADisabledOrFullBarStaysStill) {
    display->Wheel(At(50, 100), -120 * 3);
    Pump();
    EXPECT_EQ(bar_->GetScrollCurrentPos(), 30) << "three steps of 10";
    EXPECT_EQ(panel_->GetScrollOffsetY(), 3840 * 30 / 4000);
    EXPECT_EQ(ScreenColor(At(50, 20)), RowColor(1)) << "28 pixels down: row 1 at the top";
    display->Wheel(At(50, 100), 120 * 5);
    Pump();
    EXPECT_EQ(bar_->GetScrollCurrentPos(), 0) << "no further than the start";
    EXPECT_EQ(ScreenColor(At(50, 20)), RowColor(0));

    // A disabled bar takes no presses.
    bar_->SetEnabled(0);
    display->Click(At(116, 150));
    Pump();
    EXPECT_EQ(ThumbOf(*bar_, true).start, 0);
    bar_->SetEnabled(1);
    // A bar whose page covers the range draws nothing and takes no presses.
    bar_->SetScrollSize(5000, 0);
    bar_->SetRange();
    EXPECT_FALSE(bar_->IsScrollable());
    display->Click(At(116, 150));
    Pump();
    EXPECT_EQ(bar_->GetScrollCurrentPos(), 0);
    EXPECT_TRUE(PositionNotes().empty());
}

}  // namespace
}  // namespace controlstest
