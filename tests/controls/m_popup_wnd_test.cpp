// The pop-up base on the headless display: a tool window that closes with its activation,
// talks to its owner, and can have rounded corners.
#include "lumoui/controls/m_popup_wnd.h"
#include "lumoui/core/notifications.h"
#include "skinned_controls_test.h"

namespace controlstest {
namespace {

using LumoUI::MPopupWnd;
using PopupTest = SkinnedControlsTest;

TEST_F(PopupTest, APopupIsAToolWindowThatReachesItsOwnerAndClosesWithItsActivation) {
    OwnerDialog owner;
    owner.Open();
    MPopupWnd popup(&owner);
    ASSERT_NE(popup.Create(owner.GetSafeHwnd(), L"Drop Down", WS_POPUP, WS_EX_TOPMOST,
                           CRect(0, 0, 120, 80)),
              nullptr);
    const HWND hwnd = popup.GetSafeHwnd();
    EXPECT_TRUE(popup.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(popup.GetPaintManager().IsWndDragEnabled());

    // Below the anchor where it fits, else above it.
    popup.PlaceNear(CRect(500, 1000, 620, 1080), CRect(500, 900, 620, 980));
    RECT placed{};
    ::GetWindowRect(hwnd, &placed);
    EXPECT_EQ(CRect(placed), CRect(500, 900, 620, 980));

    EXPECT_EQ(popup.SendMessageToParent(MN_CLICKED, 3, 4), 0);
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0].id, 0u);
    EXPECT_EQ(owner.notes[0].code, MN_CLICKED);
    EXPECT_EQ(owner.notes[0].wparam, 3u);
    EXPECT_EQ(owner.notes[0].lparam, 4);

    // Rounded corners: nothing shows outside them.
    popup.SetupRegion(12);
    popup.ShowWindow(SW_SHOWNORMAL);
    Pump();
    const LumoUI::HeadlessImage image = display->WindowImage(hwnd);
    EXPECT_EQ(image.Pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(image.Pixel(119, 79) >> 24, 0u);
    EXPECT_EQ(image.Pixel(60, 0) >> 24, 0xFEu) << "the edge between the corners shows";
    EXPECT_EQ(image.Pixel(12, 12) >> 24, 0xFEu);

    // Activating another window closes it.
    ::SetActiveWindow(owner.GetSafeHwnd());
    Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace
}  // namespace controlstest
