// The colour wheel in a window on a private Xvfb server: a click through XTest reports the
// colour that the server shows at the clicked point.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "core/core_test_support.h"
#include "lumoui/controls/circle_palette.h"
#include "support/temp_folder.h"

// Xlib's macros would break the test framework's headers: they come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "lumoui/win/x11/x11_backend.h"
#include "x11/message_pump.h"
#include "x11/xvfb_server.h"

using namespace LumoUI;
using x11test::PumpUntil;

namespace {

class X11ColourWheel : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Running()) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        environment_.Set("DISPLAY", server_.Display());
        std::unique_ptr<X11Backend> backend = X11Backend::Open({});
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(SetWindowBackend(std::move(backend)));
        probe_ = XOpenDisplay(server_.Display().c_str());
        ASSERT_NE(probe_, nullptr);
    }
    void TearDown() override {
        if (probe_ != nullptr) {
            XCloseDisplay(probe_);
        }
        UseHeadlessBackend();
    }
    // A pixel of the screen as another client reads it, 0xRRGGBB.
    uint32_t ScreenPixel(int x, int y) const {
        XImage* image =
            XGetImage(probe_, DefaultRootWindow(probe_), x, y, 1, 1, AllPlanes, ZPixmap);
        const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    x11test::XvfbServer server_;
    ScopedEnvironment environment_;
    Display* probe_ = nullptr;
};

TEST_F(X11ColourWheel, AClickReportsTheColourTheScreenShowsThere) {
    coretest::ScopedAppFolder app;
    app.folder.WriteFile("skins/theme1/.keep", "");
    std::filesystem::copy_file(std::string(BRIMLOW_OUT_DIR) + "/skins/theme1/img_circlepalette.png",
                               app.SkinPath("img_circlepalette.png"));
    coretest::TestDialog dlg;
    ASSERT_NE(dlg.Create(nullptr, L"Wheel", WS_POPUP | WS_VISIBLE, 0, CRect(100, 100, 400, 300)),
              nullptr);
    auto* wheel = static_cast<CirclePalette*>(
        dlg.CreateControl(L"CirclePalette", 107, CRect(20, 20, 151, 151), L"", 1, 1));
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->SetImage(L"img_circlepalette.png", 1), 1);
    // Shown once the wheel's white centre is on the screen.
    const CPoint centre(100 + 85, 100 + 85);
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(centre.x, centre.y) == 0xFFFFFF; }));

    const CPoint green(centre.x - 30, centre.y - 52);  // 120 degrees, 60 pixels out
    const uint32_t shown = ScreenPixel(green.x, green.y);
    XTestFakeMotionEvent(probe_, -1, green.x, green.y, CurrentTime);
    XTestFakeButtonEvent(probe_, Button1, True, CurrentTime);
    XTestFakeButtonEvent(probe_, Button1, False, CurrentTime);
    XFlush(probe_);
    ASSERT_TRUE(PumpUntil([&] { return !dlg.notes.empty(); }));
    ASSERT_EQ(dlg.notes.front().code, MN_COLORCHANGED);
    const auto reported = static_cast<COLORREF>(dlg.notes.front().lparam);
    EXPECT_EQ(RGB((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF), reported);
    EXPECT_GT(GetGValue(reported), 240) << "green at 120 degrees";
    dlg.DestroyWindow();
}

}  // namespace
