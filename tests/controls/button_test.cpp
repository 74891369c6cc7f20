// Push and image buttons through injected input: the four states and the frames they show,
// press and click notifications, the cursor, the title's looks, the text layout kept with the
// cached image, and images and titles that do not fit.
#include "controls_test_support.h"
#include "lumoui/controls/c_image_button.h"
#include "lumoui/controls/m_button.h"
#include "lumoui/gfx/text_layout.h"

namespace controlstest {
namespace {

using LumoUI::CImageButton;
using LumoUI::MButton;
using ButtonTest = ControlsTest;

// A 100 by 30 button; kInside is its centre.
const CRect kButton(50, 50, 150, 80);
const CPoint kInside(100, 65);

// Creates button 11 through the dialog and, when an image is given, loads it as four frames,
// expecting success.
MButton* MakeButton(TestDialog& dlg, const wchar_t* title, const wchar_t* image) {
    auto* button = static_cast<MButton*>(dlg.CreateControl(L"MButton", 11, kButton, title, 1, 1));
    EXPECT_NE(button, nullptr);
    if (button != nullptr && image != nullptr) {
        EXPECT_EQ(button->SetImage(image, 4), 1);
    }
    return button;
}

// Each state index picks its frame: normal 0, hover 1, pressed 2, disabled 3, so the pixel colour
// at the centre shows the state.
TEST_F(ButtonTest, EachStateShowsItsFrameAndAClickIsAPressThenAReleaseInside) {
    WriteStrip("btn.png", 4, 30, 30);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MButton* b = MakeButton(dlg, L"", L"btn.png");
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    EXPECT_TRUE(SameColor(At(hwnd, kInside.x, kInside.y), kFrameColors[0]));

    display->MoveMouse(Screen(kInside.x, kInside.y));
    EXPECT_TRUE(SameColor(At(hwnd, kInside.x, kInside.y), kFrameColors[1]));
    EXPECT_EQ(b->GetState(), 1);
    EXPECT_EQ(display->Cursor(), hand);

    display->PressButton(Screen(kInside.x, kInside.y));
    EXPECT_TRUE(SameColor(At(hwnd, kInside.x, kInside.y), kFrameColors[2]));
    // The press alone already notifies; the click waits for the release.
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED}));
    display->ReleaseButton(Screen(kInside.x, kInside.y));
    Pump();
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));
    EXPECT_EQ(dlg.notes.back().id, 11u);
    // Released with the pointer still inside, the button goes back to hover, not to normal.
    EXPECT_EQ(b->GetState(), 1);

    // Pressed, then released outside: the press only. (Coming at once, this press makes a
    // double click, which holds the button as a press does.)
    display->PressButton(Screen(kInside.x, kInside.y));
    display->MoveMouse(Screen(200, 150));
    display->ReleaseButton(Screen(200, 150));
    EXPECT_TRUE(SameColor(At(hwnd, kInside.x, kInside.y), kFrameColors[0]));
    // Only a second MN_PRESSED, with no click, because the release came outside.
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED, MN_PRESSED}));
    EXPECT_EQ(b->GetState(), 0);
    EXPECT_EQ(display->Cursor(), LoadCursorW(nullptr, IDC_ARROW));

    // Disabled: the disabled frame, and input changes nothing.
    dlg.notes.clear();
    // Disabling switches to state 3 and frame 3 at once.
    b->SetEnabled(0);
    EXPECT_TRUE(SameColor(At(hwnd, kInside.x, kInside.y), kFrameColors[3]));
    display->MoveMouse(Screen(kInside.x, kInside.y));
    display->Click(Screen(kInside.x, kInside.y));
    Pump();
    EXPECT_TRUE(dlg.notes.empty());
    EXPECT_EQ(b->GetState(), 3);
    b->SetEnabled(1);
    // Re-enabled, the button returns to state 0 although the pointer is over it.
    EXPECT_EQ(b->GetState(), 0);
}

// The handlers are called directly; each state change must ask the owner for one update with code
// 0 covering the button's rectangle.
TEST_F(ButtonTest, StateChangesAskOnlyForTheCachedImageToBeShownAgain) {
    RecordingOwner owner;
    MButton b(&owner, 5, kButton, L"Apply", 1, 1);
    b.OnControlMouseMove(0, kInside);
    b.OnControlLButtonDown(MK_LBUTTON, kInside);
    b.OnControlLButtonUp(0, kInside);
    b.OnControlMouseMove(0, CPoint(10, 10));
    ASSERT_EQ(owner.updates.size(), 4u) << "hover, press, release, leave";
    for (const auto& u : owner.updates) {
        EXPECT_EQ(u.code, 0);
        EXPECT_EQ(u.rect, kButton);
    }
    EXPECT_EQ(Codes(owner.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));

    owner.updates.clear();
    b.OnControlMouseMove(0, CPoint(kInside.x + 1, kInside.y));
    b.OnControlMouseMove(0, kInside);
    // A second move inside leaves the hover state unchanged, so it adds no update.
    EXPECT_EQ(owner.updates.size(), 1u) << "moves inside change nothing after the first";
    b.OnControlLButtonUp(0, kInside);
    EXPECT_EQ(owner.updates.size(), 1u) << "a release that changes no state does nothing";

    // Made disabled, a button still shows its normal look until its flag changes.
    MButton off(&owner, 6, kButton, L"", 1, 0);
    EXPECT_EQ(off.GetState(), 0);
    // A press on a button created disabled is refused and leaves its state alone.
    EXPECT_EQ(off.OnControlLButtonDown(MK_LBUTTON, kInside), 0);
    EXPECT_EQ(off.GetState(), 0);
}

TEST_F(ButtonTest, TheTitleIsCentredMovedOnePixelWhenPressedAndGreyWhenDisabled) {
    // An all-black image, so the title is the only thing in the button that is not black.
    app.WriteSkin("black.png", 120, 30, 0xFF000000);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MButton* b = MakeButton(dlg, L"Apply", L"black.png");
    const CRect normal = Ink(Shown(hwnd), kButton, 0xFF000000);
    ASSERT_FALSE(normal.IsRectEmpty()) << "no text drawn";
    // Left and right margins of the text differ by at most 2 pixels, i.e. the title is centred.
    EXPECT_LE(std::abs((normal.left - kButton.left) - (kButton.right - normal.right)), 2);
    EXPECT_GT(normal.top, kButton.top);
    EXPECT_LT(normal.bottom, kButton.bottom);

    b->OnControlLButtonDown(MK_LBUTTON, kInside);
    CRect moved = normal;
    moved.OffsetRect(1, 1);
    // Pressed, the same ink lies exactly one pixel right and down.
    EXPECT_EQ(Ink(Shown(hwnd), kButton, 0xFF000000), moved);

    b->SetEnabled(0);
    const LumoUI::HeadlessImage disabled = Shown(hwnd);
    // Disabled, the ink has the normal position, and every pixel in it is a grey no brighter than
    // 0x80.
    EXPECT_EQ(Ink(disabled, kButton, 0xFF000000), normal);
    for (int x = normal.left; x < normal.right; ++x) {
        for (int y = normal.top; y < normal.bottom; ++y) {
            const ARGB c = disabled.Color(x, y);
            ASSERT_LE(RedOf(c), 0x80);
            ASSERT_LE(std::abs(RedOf(c) - BlueOf(c)), 1) << "grey";
        }
    }
}

// TextLayoutCount counts text layouts; UpdateControl(1, 0) asks for a rebuild, which happens on
// the next draw, when GetUpdate turns from 0 to 1.
TEST_F(ButtonTest, RebuildingTheImageWithAnUnchangedTitleLaysNoTextOut) {
    WriteStrip("btn.png", 4, 30, 30);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MButton* b = MakeButton(dlg, L"Apply", L"btn.png");
    Shown(hwnd);
    const uint64_t laidOut = LumoUI::TextLayoutCount();
    b->UpdateControl(1, 0);
    EXPECT_EQ(b->GetUpdate(), 0);
    Shown(hwnd);
    EXPECT_EQ(b->GetUpdate(), 1) << "rebuilt";
    display->MoveMouse(Screen(kInside.x, kInside.y));
    Shown(hwnd);
    // Neither the rebuild nor the hover redraw lays the unchanged title out again.
    EXPECT_EQ(LumoUI::TextLayoutCount(), laidOut);

    b->SetTitle(L"Cancel");
    Shown(hwnd);
    // A new title costs one layout, reused for every state's look.
    EXPECT_EQ(LumoUI::TextLayoutCount(), laidOut + 1) << "one layout serves all four looks";
}

TEST_F(ButtonTest, MissingImagesShortStripsAndOddTitlesGiveDefinedLooks) {
    WriteStrip("two.png", 2, 30, 30);
    app.WriteSkin("icon.png", 12, 8);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    MButton* b = MakeButton(dlg, L"", nullptr);
    // A strip of two frames only.
    ASSERT_EQ(b->SetImage(L"two.png", 2), 1);

    EXPECT_EQ(b->SetIconImage(L"missing.png", 4), 0);
    EXPECT_EQ(b->GetIconImage(), nullptr);
    // With a count of 0 treated as 1, the icon is the whole 12 by 8 image.
    EXPECT_EQ(b->SetIconImage(L"icon.png", 0), 1) << "a count below 1 counts as 1";
    EXPECT_EQ(b->GetIconSize(), CSize(12, 8));
    EXPECT_EQ(b->SetImage(L"missing.png", 4), 0);
    EXPECT_EQ(b->GetImage() != nullptr, true) << "a failed SetImage keeps the old image";

    b->SetEnabled(0);
    // The disabled state would want frame 3, but with two frames it shows frame 1.
    EXPECT_TRUE(SameColor(At(hwnd, kInside.x, kInside.y), kFrameColors[1]))
        << "the disabled look borrows the last frame there is";

    // Empty, far too long, and characters outside the BMP that take surrogate pairs.
    const std::wstring titles[] = {L"", std::wstring(10000, L'W'),
                                   L"\U0001F600 ok \U00020000 \U0001F680"};
    for (const std::wstring& title : titles) {
        b->SetTitle(title.c_str());
        const LumoUI::HeadlessImage shown = Shown(hwnd);
        // The 40 pixels right of the button must stay background: the title is clipped to the
        // button.
        EXPECT_TRUE(Ink(shown,
                        CRect(kButton.right, kButton.top, kButton.right + 40, kButton.bottom),
                        kBackground)
                        .IsRectEmpty())
            << "nothing beyond the button, title of " << title.size();
    }
}

// A 20 by 20 frame in a 40 by 40 button: drawn unscaled, and the title is not drawn.
TEST_F(ButtonTest, AnImageButtonDrawsItsFrameAtNaturalSizeAndItsIconButNoTitle) {
    WriteStrip("img.png", 4, 20, 20);
    app.WriteSkin("icon.png", 10, 10, 0xFFFFFFFF);
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    auto* b = static_cast<CImageButton*>(
        dlg.CreateControl(L"CImageButton", 12, CRect(50, 50, 90, 90), L"Close", 1, 1));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->SetImage(L"img.png", 4), 1);
    ASSERT_EQ(b->SetIconImage(L"icon.png", 1), 1);
    const LumoUI::HeadlessImage shown = Shown(hwnd);
    EXPECT_TRUE(SameColor(shown.Color(52, 52), kFrameColors[0]));
    // (85, 85) lies beyond the frame, which ends at (70, 70).
    EXPECT_TRUE(SameColor(shown.Color(85, 85), kBackground)) << "beyond the frame";
    // The icon: x = (40 - 10) / 2 + 2, y = (40 - 10) / 2 - 4 inside the button.
    EXPECT_EQ(Ink(shown, CRect(70, 50, 90, 90), kBackground), CRect(70, 61, 77, 71));
    EXPECT_TRUE(SameColor(shown.Color(67, 61), 0xFFFFFFFF));
    // The pixel just left of the icon still shows the frame.
    EXPECT_TRUE(SameColor(shown.Color(66, 61), kFrameColors[0]));

    display->MoveMouse(Screen(52, 52));
    EXPECT_TRUE(SameColor(At(hwnd, 52, 52), kFrameColors[1]));
}

}  // namespace
}  // namespace controlstest
