// The windows that show messages next to a point: the key tip with its three lines, the
// speech bubble of a window, the loading window and the drop shadow.
#include <algorithm>

#include "lumoui/controls/c_keyboard_tips.h"
#include "lumoui/controls/loading_wnd.h"
#include "lumoui/controls/m_air_bladder.h"
#include "lumoui/core/m_shadow.h"
#include "skinned_controls_test.h"

namespace controlstest {
namespace {

using LumoUI::AIRBLADDER_BELOW;
using LumoUI::AIRBLADDER_LEFT;
using LumoUI::AIRBLADDER_NORMAL;
using LumoUI::AIRBLADDER_RIGHT;
using LumoUI::AIRBLADDER_STAY;
using LumoUI::CKeyboardTips;
using LumoUI::HeadlessImage;
using LumoUI::MAirBladder;
using TipTest = SkinnedControlsTest;

CRect WindowRect(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// Pixels in `band` (window pixels) lighter than `level` in all three channels: text.
int LightPixels(const HeadlessImage& image, const CRect& band, ARGB level) {
    int n = 0;
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = band.left; x < band.right; ++x) {
            const ARGB c = image.Color(x, y);
            n += ((c >> 16) & 0xFF) > level && ((c >> 8) & 0xFF) > level && (c & 0xFF) > level;
        }
    }
    return n;
}

TEST_F(TipTest, AKeyTipShowsItsThreeLinesCentredAboveItsAnchor) {
    OwnerDialog owner;
    owner.Open();
    CKeyboardTips tips;
    ASSERT_TRUE(tips.CreateTip(owner.GetSafeHwnd()));
    const HWND hwnd = tips.GetSafeHwnd();
    CString title;
    tips.GetWindowTextW(title);
    EXPECT_EQ(title, L"KeyboardTip Window");

    EXPECT_EQ(tips.SetAirBladderMsg(L"", L"Media", L"Play", POINT{500, 300}), 1);
    EXPECT_EQ(tips.GetPaintCount(), 0) << "no first line: neither moved nor painted";

    EXPECT_EQ(tips.SetAirBladderMsg(L"F1", L"Media", L"Play", POINT{500, 300}), 1);
    tips.ShowWindow(SW_SHOW);
    Pump();
    EXPECT_EQ(WindowRect(hwnd), CRect(405, 200, 595, 300));
    EXPECT_NE(::GetActiveWindow(), hwnd) << "a tip never takes the activation";
    EXPECT_EQ(tips.GetPaintCount(), 1);
    // The same lines and anchor again: nothing is painted.
    EXPECT_EQ(tips.SetAirBladderMsg(L"F1", L"Media", L"Play", POINT{500, 300}), 0);
    EXPECT_EQ(tips.GetPaintCount(), 1);

    const HeadlessImage image = display->WindowImage(hwnd);
    ASSERT_EQ(image.Size(), CSize(190, 100));
    // The grey first line, the two white lines; the corners of the frame let the desktop
    // through.
    EXPECT_GT(LightPixels(image, CRect(10, 8, 180, 28), 150), 0);
    EXPECT_EQ(LightPixels(image, CRect(10, 8, 180, 28), 220), 0) << "line 1 is grey";
    EXPECT_GT(LightPixels(image, CRect(10, 35, 180, 55), 220), 0);
    EXPECT_GT(LightPixels(image, CRect(10, 63, 180, 83), 220), 0);
    EXPECT_EQ(image.Pixel(189, 99) >> 24, 0u) << "the last column and row stay clear";

    // Moved away and asked to fit again: back over its anchor, painted anew.
    ::SetWindowPos(hwnd, nullptr, 0, 0, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    tips.AutoFit();
    EXPECT_EQ(WindowRect(hwnd), CRect(405, 200, 595, 300));
    EXPECT_EQ(tips.GetPaintCount(), 2);

    // No room above the anchor: below it; none to the side: pushed inside the work area.
    tips.SetAirBladderMsg(L"Esc", L"", L"", POINT{30, 40});
    EXPECT_EQ(WindowRect(hwnd), CRect(0, 40, 190, 140));

    tips.ShowWindow(SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
}

TEST_F(TipTest, TheWindowsSpeechBubbleSitsBesideItsAnchorAndHidesAfterFiveSeconds) {
    OwnerDialog owner;
    owner.Open();
    LumoUI::PaintManager& pm = owner.GetPaintManager();
    EXPECT_EQ(pm.ShowAirBladder(1, 0), 0) << "no bubble yet";
    ASSERT_EQ(pm.SetAirBladderMsg(L"Saved", 600, 400, AIRBLADDER_NORMAL, AIRBLADDER_RIGHT), 1);
    auto* bubble = dynamic_cast<MAirBladder*>(pm.GetAirBladder());
    ASSERT_NE(bubble, nullptr);
    const HWND hwnd = bubble->GetSafeHwnd();
    pm.ShowAirBladder(1, 7);
    Pump();
    const CRect right = WindowRect(hwnd);
    EXPECT_EQ(right.left, 600);
    EXPECT_EQ((right.top + right.bottom) / 2, 400) << "centred on the anchor";
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    // Another control's hide leaves it; its own hides it.
    pm.ShowAirBladder(0, 8);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    pm.ShowAirBladder(0, 7);
    EXPECT_FALSE(::IsWindowVisible(hwnd));

    // Left of the anchor, two lines; and on the right after all where the left has no room.
    pm.SetAirBladderMsg(L"Line one\nA longer second line", 600, 400, AIRBLADDER_NORMAL,
                        AIRBLADDER_LEFT);
    const CRect left = WindowRect(hwnd);
    EXPECT_EQ(left.right, 600);
    EXPECT_GT(left.Height(), right.Height());
    pm.SetAirBladderMsg(L"Saved", 20, 400, AIRBLADDER_NORMAL, AIRBLADDER_LEFT);
    EXPECT_EQ(WindowRect(hwnd).left, 20);
    EXPECT_EQ(bubble->GetPlacedMode(), AIRBLADDER_RIGHT);
    pm.SetAirBladderMsg(L"Saved", 600, 400, AIRBLADDER_NORMAL, AIRBLADDER_BELOW);
    EXPECT_EQ(WindowRect(hwnd).top, 400);

    // Shown, it goes after five seconds, unless it is meant to stay.
    pm.ShowAirBladder(1, 0);
    display->AdvanceTime(4900);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    display->AdvanceTime(200);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    pm.SetAirBladderMsg(L"Stays", 600, 400, AIRBLADDER_STAY, AIRBLADDER_RIGHT);
    pm.ShowAirBladder(1, 0);
    display->AdvanceTime(6000);
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    // Owned by the window: it goes with it.
    owner.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(TipTest, TheLoadingWindowAnimatesOnlyWhileShown) {
    OwnerDialog owner;
    owner.Open();
    LumoUI::LoadingWnd loading;
    ASSERT_EQ(loading.LoadBKImage(L"bk_prompt.png"), 1);
    ASSERT_EQ(loading.LoadGifImage(L"loading.gif"), 1);
    ASSERT_TRUE(loading.CreateLoading(owner.GetSafeHwnd()));
    const HWND hwnd = loading.GetSafeHwnd();
    // Centred over its owner (100, 100, 400, 300), as large as the animation (100 x 100).
    EXPECT_EQ(WindowRect(hwnd), CRect(200, 150, 300, 250));
    EXPECT_EQ(loading.GetFrameCount(), 12);
    display->AdvanceTime(500);
    EXPECT_EQ(loading.GetFrame(), 0) << "hidden: no frames";
    loading.ShowWindow(SW_SHOW);
    display->AdvanceTime(160);
    EXPECT_EQ(loading.GetFrame(), 3);
    loading.ShowWindow(SW_HIDE);
    display->AdvanceTime(500);
    EXPECT_EQ(loading.GetFrame(), 3);
}

TEST_F(TipTest, ADialogsShadowFollowsItBelowItAndRefusesSettingsOutOfRange) {
    OwnerDialog owner;
    const HWND hwnd = owner.Open();
    const struct {
        std::function<int()> set;
        int result;
    } settings[] = {
        {[&] { return owner.SetSize(36); }, 0},       {[&] { return owner.SetSize(-35); }, 1},
        {[&] { return owner.SetSize(4); }, 1},        {[&] { return owner.SetSharpness(-1); }, 0},
        {[&] { return owner.SetSharpness(10); }, 1},  {[&] { return owner.SetDarkness(256); }, 0},
        {[&] { return owner.SetDarkness(200); }, 1},  {[&] { return owner.SetPosition(0, 36); }, 0},
        {[&] { return owner.SetPosition(3, 5); }, 1},
    };
    for (const auto& s : settings) {
        EXPECT_EQ(s.set(), s.result);
    }
    owner.CreateShadow(1);
    Pump();
    LumoUI::MShadow* shadow = owner.GetShadow();
    ASSERT_NE(shadow, nullptr);
    const HWND shadowHwnd = shadow->GetSafeHwnd();
    // The window (100, 100, 400, 300) grown by size and sharpness (14), moved by (3, 5).
    EXPECT_EQ(WindowRect(shadowHwnd), CRect(89, 91, 417, 319));
    const std::vector<HWND> stack = display->Stacking();
    const auto at = [&](HWND h) {
        return std::find(stack.begin(), stack.end(), h) - stack.begin();
    };
    EXPECT_EQ(at(shadowHwnd), at(hwnd) + 1) << "just below its window";
    // Dark in the middle, clear at the outer corner.
    const HeadlessImage image = display->WindowImage(shadowHwnd);
    EXPECT_EQ(image.Pixel(160, 110) >> 24, 200u);
    EXPECT_EQ(image.Pixel(0, 0) >> 24, 0u);

    ::SetWindowPos(hwnd, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(WindowRect(shadowHwnd).TopLeft(), CPoint(289, 191));
    ::ShowWindow(hwnd, SW_HIDE);
    Pump();
    EXPECT_FALSE(::IsWindowVisible(shadowHwnd));
    owner.DestroyWindow();
    EXPECT_FALSE(::IsWindow(shadowHwnd));
}

}  // namespace
}  // namespace controlstest
