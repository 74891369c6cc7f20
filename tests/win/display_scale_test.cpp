// The window system at a display scale: windows, input, the work area and presented pixels
// are converted at the display's edge, everything else stays in logical pixels.
#include <cmath>

#include "lumoui/gfx/bitmap.h"
#include "window_test_support.h"

namespace wintest {
namespace {

TEST(DisplayScaleTest, RoundsToQuartersBetweenOneAndFour) {
    const struct {
        double in;
        double out;
    } cases[] = {{1.0, 1.0}, {1.1, 1.0}, {1.13, 1.25},   {1.5, 1.5},  {1.874, 1.75},
                 {2.0, 2.0}, {0.5, 1.0}, {0.0, 1.0},     {-2.0, 1.0}, {4.2, 4.0},
                 {9.0, 4.0}, {NAN, 1.0}, {INFINITY, 1.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LumoUI::RoundDisplayScale(c.in), c.out) << c.in;
    }
    EXPECT_EQ(LumoUI::ScaleFromDpi(96), 1.0);
    EXPECT_EQ(LumoUI::ScaleFromDpi(144), 1.5);
    EXPECT_EQ(LumoUI::ScaleFromDpi(192), 2.0);
    EXPECT_EQ(LumoUI::ScaleFromDpi(120), 1.25);
}

class ScaledWindowTest : public WindowSystemTest {
protected:
    void UseScale(double scale) {
        LumoUI::HeadlessOptions options;
        options.scale = scale;
        options.screenWidth = 3840;
        options.screenHeight = 2160;
        display = LumoUI::UseHeadlessBackend(options);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        WindowSystemTest::TearDown();
        LumoUI::SetDisplayScale(0);
    }
};

TEST_F(ScaledWindowTest, WindowsInputAndTheWorkAreaAreLogicalInsideAndDeviceOutside) {
    UseScale(2.0);
    EXPECT_EQ(LumoUI::GetDisplayScale(), 2.0);
    EXPECT_EQ(LumoUI::Bitmap::DefaultScale(), 2.0);
    // The 3840 x 2160 screen less its 40-pixel panel is 1920 x 1060 logical pixels.
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(CRect(work), CRect(0, 0, 1920, 1060));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);

    TestWindow w({.rect = {100, 50, 301, 150}});
    TestWindow child({.rect = {10, 10, 60, 40}, .style = WS_CHILD | WS_VISIBLE, .parent = w});
    Pump();
    EXPECT_EQ(display->NativeRect(w), CRect(200, 100, 602, 300));
    EXPECT_EQ(display->NativeRect(child), CRect(220, 120, 320, 180));  // on the screen
    RECT rect{};
    GetWindowRect(w, &rect);
    EXPECT_EQ(CRect(rect), CRect(100, 50, 301, 150));

    // A press on device pixels lands on the logical pixel that holds them; the child gets
    // its own client coordinates.
    w.Clear();
    display->Click(CPoint(200 + 81, 100 + 101));
    display->Click(CPoint(200 + 30, 100 + 30));
    Pump();
    ASSERT_EQ(w.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(ClientPoint(w.Of(WM_LBUTTONDOWN)[0].lParam), CPoint(40, 50));
    ASSERT_EQ(child.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(ClientPoint(child.Of(WM_LBUTTONDOWN)[0].lParam), CPoint(5, 5));
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(CPoint(cursor), CPoint(115, 65));

    // Moved in logical pixels, placed in device pixels; the window manager's moves come back.
    SetWindowPos(w, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(display->NativeRect(w), CRect(60, 80, 462, 280));
    LumoUI::NativeWindowMoved(w, CRect(400, 300, 802, 500));
    Pump();
    GetWindowRect(w, &rect);
    EXPECT_EQ(CRect(rect), CRect(200, 150, 401, 250));
}

TEST_F(ScaledWindowTest, PresentedPixelsAreDevicePixelsAndTheUpdateCoversTheirs) {
    UseScale(1.5);
    TestWindow w({.rect = {10, 10, 110, 70}});
    Pump();
    EXPECT_EQ(display->NativeRect(w).Size(), CSize(150, 90));
    LumoUI::Bitmap red(100, 60);
    EXPECT_EQ(red.PixelWidth(), 150);
    red.Clear(0xFFFF0000);
    ASSERT_TRUE(PresentWindow(w, red.View(), CRect(0, 0, 100, 60)));
    LumoUI::Bitmap blue(100, 60);
    blue.Clear(0xFF0000FF);
    // Logical 5..7 covers device 7.5..10.5: the pixels 7 to 10 change.
    ASSERT_TRUE(PresentWindow(w, blue.View(), CRect(5, 5, 7, 7)));
    const LumoUI::HeadlessImage shown = display->WindowImage(w);
    ASSERT_EQ(shown.Size(), CSize(150, 90));
    EXPECT_EQ(shown.Color(6, 8), 0xFFFF0000u);
    EXPECT_EQ(shown.Color(7, 8), 0xFF0000FFu);
    EXPECT_EQ(shown.Color(10, 10), 0xFF0000FFu);
    EXPECT_EQ(shown.Color(11, 10), 0xFFFF0000u);
}

TEST_F(ScaledWindowTest, AScaleSetByTheProgramWinsOverTheDisplaysUntilWindowsExist) {
    UseScale(2.0);
    ASSERT_TRUE(LumoUI::SetDisplayScale(1.3));
    EXPECT_EQ(LumoUI::GetDisplayScale(), 1.25);
    {
        TestWindow w;
        EXPECT_FALSE(LumoUI::SetDisplayScale(3));
        EXPECT_EQ(LumoUI::GetDisplayScale(), 1.25);
    }
    Pump();
    ASSERT_TRUE(LumoUI::SetDisplayScale(0));
    EXPECT_EQ(LumoUI::GetDisplayScale(), 2.0);
}

}  // namespace
}  // namespace wintest
