// The slider through injected input: dragging the thumb, pressing on the track, the wheel,
// the value's limits, and ranges that are empty or reversed.
#include "controls_test_support.h"
#include "lumoui/controls/m_slider.h"

namespace controlstest {
namespace {

using LumoUI::MSlider;

constexpr ARGB kFilled = 0xFFE0C020;
constexpr ARGB kTrack = 0xFF406080;
const CRect kSlider(40, 40, 240, 100);  // 200 wide; with a 20-pixel thumb it travels 180

class SliderTest : public ControlsTest {
protected:
    MSlider* MakeSlider(TestDialog& dlg) {
        // Each thumb frame is 20 x 36, the size of the thumb rect checked below.
        WriteStrip("thumb.png", 4, 20, 36);
        LumoUI::Bitmap track(200, 12);
        // The top half of the track image is kFilled and the bottom half is kTrack, so a single
        // row shows which part the control draws.
        track.Fill(CRect(0, 0, 200, 6), kFilled);
        track.Fill(CRect(0, 6, 200, 12), kTrack);
        app.WriteSkin("track.png", track);
        auto* s = static_cast<MSlider*>(dlg.CreateControl(L"MSlider", 50, kSlider, L"", 1, 1));
        EXPECT_NE(s, nullptr);
        EXPECT_EQ(s->SetImage(L"track.png", 1), 1);
        EXPECT_EQ(s->SetThumbImage(L"thumb.png"), 1);
        return s;
    }
    // Notifications as (code, wparam) pairs.
    static std::vector<std::pair<UINT, UINT>> Notes(const TestDialog& dlg) {
        std::vector<std::pair<UINT, UINT>> notes;
        for (const auto& n : dlg.notes) {
            notes.emplace_back(n.code, n.wparam);
        }
        return notes;
    }
    // Presses at the first x, moves through the rest with a pump after each, and releases at the
    // last. Every point is at y 50, inside the slider's rows 40–100.
    void Drag(std::initializer_list<int> xs) {
        display->AdvanceTime(1000);
        auto it = xs.begin();
        display->PressButton(Screen(*it, 50));
        for (++it; it != xs.end(); ++it) {
            display->MoveMouse(Screen(*it, 50));
            Pump();  // each move on its own, as a user's come
        }
        display->ReleaseButton(Screen(*(xs.end() - 1), 50));
        Pump();
    }
};

TEST_F(SliderTest, TheThumbFollowsADragWithinTheRangeAndNotifiesEachNewValue) {
    TestDialog dlg;
    dlg.Open();
    MSlider* s = MakeSlider(dlg);
    EXPECT_EQ(s->GetThumbRect(), CRect(40, 40, 60, 76));
    // The press at 50 lands on the thumb at value 0. The moves give 5 at 130, clamp to 10 at 290
    // and to 0 at 5, and give 6 at 140. The release adds MN_CLICKED with 0.
    Drag({50, 130, 290, 5, 140});
    using N = std::pair<UINT, UINT>;
    EXPECT_EQ(Notes(dlg), (std::vector<N>{{MN_POSCHANGED, 5},
                                          {MN_POSCHANGED, 10},
                                          {MN_POSCHANGED, 0},
                                          {MN_POSCHANGED, 6},
                                          {MN_CLICKED, 0}}));
    EXPECT_EQ(s->GetProgress(), 6);
    // Value 6 puts the thumb 180 * 6 / 10 = 108 in, at 148–168.
    EXPECT_EQ(s->GetThumbRect(), CRect(148, 40, 168, 76)) << "180 * 6 / 10";
    // The release at 140 falls outside 148–168, so the slider is not left hovered.
    EXPECT_EQ(s->GetState(), 0) << "released away from the thumb";

    // A press on the track moves the thumb there; it drags only when it lands under the point.
    dlg.notes.clear();
    // The press at 190 jumps to 9, moving the thumb to 202–222, which does not cover 190. The move
    // to 100 therefore drags nothing.
    Drag({40 + 150, 100});
    EXPECT_EQ(Notes(dlg), (std::vector<N>{{MN_POSCHANGED, 9}, {MN_CLICKED, 0}}));
    EXPECT_EQ(s->GetProgress(), 9);
    dlg.notes.clear();
    // The press at 70 sets 1 and puts the thumb at 58–78, which covers 70, so the move to 200
    // drags it to 9.
    Drag({40 + 30, 200});
    EXPECT_EQ(Notes(dlg), (std::vector<N>{{MN_POSCHANGED, 1}, {MN_POSCHANGED, 9}, {MN_CLICKED, 0}}))
        << "the thumb at 18 lies under 30: dragged";
}

TEST_F(SliderTest, TheWheelStepsByOneWithinTheRangeAndKeysDoNothing) {
    TestDialog dlg;
    dlg.Open();
    MSlider* s = MakeSlider(dlg);
    s->SetProgress(9);
    const CPoint over = Screen(100, 60);
    display->MoveMouse(over);
    const struct {
        int delta;
        int progress;
        size_t notes;
    } steps[] = {{120, 10, 1}, {120, 10, 1}, {-120, 9, 2}, {-240, 7, 4}};
    for (const auto& step : steps) {
        display->Wheel(over, step.delta);
        Pump();
        EXPECT_EQ(s->GetProgress(), step.progress);
        EXPECT_EQ(dlg.notes.size(), step.notes);
    }
    // The wheel's notes are MN_CLICKED.
    EXPECT_EQ(dlg.notes.back().code, MN_CLICKED);

    dlg.SetFocusControl(s);
    for (UINT vk : {VK_RIGHT, VK_LEFT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END}) {
        display->PressKey(vk);
    }
    Pump();
    // The navigation keys leave the value where the wheel put it.
    EXPECT_EQ(s->GetProgress(), 7);
}

TEST_F(SliderTest, SetProgressKeepsToTheMaximumIgnoresNegativesAndNeverNotifies) {
    RecordingOwner owner;
    MSlider s(&owner, 1, kSlider, 1, 1);
    s.SetMaxProgress(4);
    // A negative value leaves 0 in place, and 99 is cut to the maximum 4.
    EXPECT_EQ(s.SetProgress(-1), 0);
    EXPECT_EQ(s.SetProgress(99), 4);
    s.SetMinProgress(1);
    EXPECT_EQ(s.SetProgress(0), 0) << "the minimum is not enforced";
    EXPECT_EQ(s.GetThumbRect().left, kSlider.left) << "at the left end";
    EXPECT_TRUE(owner.notes.empty());

    // A new range moves the thumb to where the value now lies.
    s.SetMinProgress(0);
    s.SetProgress(2);
    // With no thumb image set, this thumb travels 200 - 36 = 164, so 2 of 4 puts it 82 in.
    EXPECT_EQ(s.GetThumbRect().left, kSlider.left + (200 - 36) / 2);
    s.SetMaxProgress(2);
    // Lowering the maximum to the current value moves the thumb to the right end at once.
    EXPECT_EQ(s.GetThumbRect().right, kSlider.right);
}

TEST_F(SliderTest, EmptyAndReversedRangesShowNoThumbAndTakeNoInput) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MSlider* s = MakeSlider(dlg);
    s->SetProgress(3);
    // The thumb's frame covers 54–74 from the left, so x 60 shows its frame colour.
    EXPECT_TRUE(SameColor(At(hwnd, kSlider.left + 60, kSlider.top + 30), kFrameColors[0]))
        << "the thumb at 180 * 3 / 10 = 54";
    // One empty range (5–5) and one reversed range (8–2), each followed by a direct move, a wheel
    // step and a drag.
    for (const auto& range : {std::pair{5, 5}, std::pair{8, 2}}) {
        s->SetMinProgress(range.first);
        s->SetMaxProgress(range.second);
        // MoveThumbPos returns the current value unchanged here.
        EXPECT_EQ(s->MoveThumbPos(CPoint(kSlider.left + 100, 50)), s->GetProgress());
        display->Wheel(Screen(100, 60), 120);
        Drag({60, 200});
        const LumoUI::HeadlessImage shown = Shown(hwnd);
        for (int x = kSlider.left; x < kSlider.right; x += 4) {
            ASSERT_FALSE(SameColor(shown.Color(x, kSlider.top + 30), kFrameColors[0]))
                << "no thumb at " << x << " for " << range.first << "-" << range.second;
        }
    }
    EXPECT_EQ(s->GetProgress(), 3) << "input did nothing";
    for (const auto& n : dlg.notes) {
        EXPECT_NE(n.code, MN_POSCHANGED);
    }

    // A thumb wider than the slider has nowhere to go.
    RecordingOwner owner;
    // The slider is only 20 wide; with no thumb image set, the thumb has no room to travel, so any
    // point gives 0.
    MSlider narrow(&owner, 2, CRect(0, 0, 20, 40), 1, 1);
    EXPECT_EQ(narrow.MoveThumbPos(CPoint(15, 10)), 0);
    EXPECT_EQ(narrow.GetThumbRect().left, 0);
}

TEST_F(SliderTest, TheTrackFillsUpToTheThumbWhichShowsItsHoverFrame) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MSlider* s = MakeSlider(dlg);
    s->SetTitle(L"Speed ");
    // 180 * 5 / 10.
    s->SetProgress(5);  // the thumb at 90
    LumoUI::HeadlessImage shown = Shown(hwnd);
    // On this row the track shows kFilled left of the thumb and kTrack right of it.
    const int band = kSlider.top + 15 + 1;
    EXPECT_TRUE(SameColor(shown.Color(kSlider.left + 50, band), kFilled));
    EXPECT_TRUE(SameColor(shown.Color(kSlider.left + 150, band), kTrack));
    EXPECT_TRUE(SameColor(shown.Color(kSlider.left + 100, kSlider.top + 30), kFrameColors[0]));
    // The text goes in the bottom 20 rows.
    EXPECT_FALSE(Ink(shown, CRect(kSlider.left, kSlider.bottom - 20, kSlider.right, kSlider.bottom),
                     kBackground)
                     .IsRectEmpty())
        << "the title and value";

    display->MoveMouse(Screen(kSlider.left + 100, kSlider.top + 30));
    Pump();
    EXPECT_EQ(s->GetState(), 1);
    // Hovering swaps the thumb to its second frame colour, and moving off restores the first.
    EXPECT_TRUE(SameColor(At(hwnd, kSlider.left + 100, kSlider.top + 30), kFrameColors[1]));
    display->MoveMouse(Screen(kSlider.left + 150, kSlider.top + 30));
    EXPECT_TRUE(SameColor(At(hwnd, kSlider.left + 100, kSlider.top + 30), kFrameColors[0]));

    s->SetShowText(0);
    // The repaint is requested explicitly after hiding the text.
    s->UpdateControl(1, 0);
    EXPECT_TRUE(Ink(Shown(hwnd),
                    CRect(kSlider.left, kSlider.bottom - 20, kSlider.right, kSlider.bottom),
                    kBackground)
                    .IsRectEmpty());
}

}  // namespace
}  // namespace controlstest
