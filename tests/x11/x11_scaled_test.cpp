// The X11 backend on a high-density screen: a private 3840 x 2160 Xvfb server whose Xft.dpi
// resource is set with xrdb, as desktops set it. Windows are placed, painted and clicked in
// device pixels while the toolkit works in logical ones.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "core/core_test_support.h"
#include "lumoui/controls/c_combo_box_list.h"
#include "lumoui/controls/c_combo_box_wnd.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/gfx/bitmap.h"
#include "support/temp_folder.h"
#include "win/window_test_support.h"

// Xlib's macros (None, Bool, Status) would break the test framework's headers: they come last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "lumoui/controls/menu_wnd.h"
#include "lumoui/win/x11/x11_backend.h"
#include "x11/message_pump.h"
#include "x11/xvfb_server.h"

using namespace LumoUI;
using wintest::TestWindow;
using wintest::WindowSpec;
using x11test::PumpUntil;

namespace {

// Runs xrdb on the display with `resources` as its input; false when it cannot run or fails.
bool MergeResources(const std::string& display, const std::string& resources,
                    const TempFolder& folder) {
    // xrdb -merge reads the resources from the file named last on its command line, so the text is
    // written to a file in `folder` first.
    folder.WriteFile("resources", resources);
    const std::string file = folder / "resources";
    std::vector<std::string> args = {"xrdb", "-display", display, "-merge", file};
    std::vector<char*> argv;
    // argv points into the strings of `args`, so `args` must stay alive until the spawn; the list
    // ends with nullptr as an exec-style argv must.
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The target server is named with -display because SetUp sets DISPLAY only after this merge
    // has run.
    if (posix_spawnp(&pid, "xrdb", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    // Success needs this child to be reaped and to have exited normally with status 0; a signal or
    // a nonzero exit counts as failure.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class X11ScaledTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // A new server for each test, so each parameter's Xft.dpi is merged into a server no
        // earlier test has changed.
        server_ = std::make_unique<x11test::XvfbServer>("3840x2160x24");
        if (!server_->Running()) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        // The resource is merged before X11Backend::Open, because the first test expects the
        // backend's scale to match the parameter.
        if (!MergeResources(server_->Display(), "Xft.dpi: " + std::to_string(GetParam()) + "\n",
                            folder_)) {
            GTEST_SKIP() << "xrdb is not available";
        }
        environment_.Set("DISPLAY", server_->Display());
        TestWindow::RegisterClasses();
        std::unique_ptr<X11Backend> backend = X11Backend::Open();
        ASSERT_NE(backend, nullptr);
        // x11_ is a non-owning pointer kept for NativeWindowOf; ownership of the backend moves
        // into SetWindowBackend on the next line.
        x11_ = backend.get();
        ASSERT_TRUE(SetWindowBackend(std::move(backend)));
        // probe_ is a second client connection, used to read the screen and inject XTest input the
        // way any other client would.
        probe_ = XOpenDisplay(server_->Display().c_str());
        ASSERT_NE(probe_, nullptr);
        root_ = DefaultRootWindow(probe_);
    }

    void TearDown() override {
        UseHeadlessBackend();
        if (probe_ != nullptr) {
            XCloseDisplay(probe_);
        }
    }

    // The scale is the parameter over 96 dpi: 192 gives 2.0, 144 gives 1.5.
    double Scale() const { return GetParam() / 96.0; }
    // Rounds to the nearest device pixel: at 1.5, 100 gives 150 and 82 gives 123.
    int Device(int logical) const { return static_cast<int>(std::lround(logical * Scale())); }
    // A device point inside the logical pixel.
    int Inside(int logical) const {
        // The centre of the logical pixel, floored, so the device point maps back to that logical
        // pixel: at 1.5, logical 150 gives floor(225.75) = 225, and 225 / 1.5 = 150.
        return static_cast<int>(std::floor((logical + 0.5) * Scale()));
    }

    XWindowAttributes Attributes(HWND hwnd) const {
        XWindowAttributes attributes{};
        // x and y in XWindowAttributes are relative to the parent, so Placed matches screen
        // positions only for windows whose parent is the root.
        XGetWindowAttributes(probe_, x11_->NativeWindowOf(hwnd), &attributes);
        return attributes;
    }
    CRect Placed(HWND hwnd) const {
        const XWindowAttributes a = Attributes(hwnd);
        return CRect(a.x, a.y, a.x + a.width, a.y + a.height);
    }
    // IsViewable needs the window and all its ancestors mapped; tests wait for it before painting
    // checks or clicks.
    bool Viewable(HWND hwnd) const { return Attributes(hwnd).map_state == IsViewable; }
    uint32_t ScreenPixel(int x, int y) const {
        // XGetImage on the root returns the screen contents, mapped child windows included; the
        // mask keeps the 24 colour bits.
        XImage* image = XGetImage(probe_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
        const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    void MoveTo(int x, int y) const {
        // Screen -1 means the current screen; XFlush sends the request now, as nothing else on
        // probe_ would before the pump waits.
        XTestFakeMotionEvent(probe_, -1, x, y, CurrentTime);
        XFlush(probe_);
    }
    void Button(bool down) const {
        XTestFakeButtonEvent(probe_, Button1, down ? True : False, CurrentTime);
        XFlush(probe_);
    }
    void Click(int x, int y) const {
        MoveTo(x, y);
        Button(true);
        Button(false);
    }

    TempFolder folder_;
    std::unique_ptr<x11test::XvfbServer> server_;
    ScopedEnvironment environment_;
    X11Backend* x11_ = nullptr;
    Display* probe_ = nullptr;
    Window root_ = 0;
};

// Logical 200 by 150 at 100,100; at scale 2.0 the native window is 400 by 300 at 200,200.
WindowSpec MainSpec() {
    WindowSpec spec;
    spec.rect = CRect(100, 100, 300, 250);
    return spec;
}

// Turns any left press in the client area into a caption press, so dragging from any point moves
// the window; other messages go to default handling.
std::optional<LRESULT> DragByAnyPoint(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_LBUTTONDOWN) {
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    return std::nullopt;
}

TEST_P(X11ScaledTest, WindowsArePlacedPaintedAndClickedInDevicePixels) {
    EXPECT_EQ(GetDisplayScale(), Scale());
    // 3840 over the scale: 1920 logical pixels at 192 dpi, 2560 at 144.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), static_cast<int>(std::lround(3840 / Scale())));
    TestWindow main(MainSpec());
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main); }));
    // Origin and size are converted separately and added, matching how the backend is expected to
    // size windows.
    EXPECT_EQ(Placed(main), CRect(Device(100), Device(100), Device(100) + Device(200),
                                  Device(100) + Device(150)));

    Bitmap red(200, 150);
    red.Clear(0xFFFF0000);
    ASSERT_TRUE(PresentWindow(main, red.View(), CRect(0, 0, 200, 150)));
    // The last device pixel of the window is painted too.
    EXPECT_TRUE(PumpUntil([&] {
        // At 2.0 the last device pixel is 599,499, so the whole scaled area must be painted, not
        // only the first 200 by 150 device pixels.
        return ScreenPixel(Device(100), Device(100)) == 0xFF0000 &&
               ScreenPixel(Device(300) - 1, Device(250) - 1) == 0xFF0000;
    }));

    main.Clear();
    // Recorded messages are cleared so only this click counts; logical 150,160 is 50,60 inside a
    // window at 100,100.
    Click(Inside(150), Inside(160));
    // Waiting for the release ensures the press was delivered before its lParam is read.
    ASSERT_TRUE(PumpUntil([&] { return main.Count(WM_LBUTTONUP) == 1; }));
    EXPECT_EQ(wintest::ClientPoint(main.Of(WM_LBUTTONDOWN).at(0).lParam), CPoint(50, 60));
}

TEST_P(X11ScaledTest, MenusOpenInPlaceTakeTheirRowsAndCloseOnAClickElsewhere) {
    TestWindow main(MainSpec());
    WindowSpec spec;
    spec.rect = CRect(600, 100, 800, 250);
    TestWindow other(spec);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main) && Viewable(other); }));
    const auto openMenu = [&](CPoint at) {
        auto* menu = new MenuWnd(nullptr);  // it deletes itself with its window
        menu->Create(main, at, WM_USER + 100, L"", 30, 200, BackModeFrame);
        menu->AddMenu(L"Copy", 606, L"", 0, -1);
        menu->AddMenu(L"Paste", 607, L"", 0, -1);
        menu->ShowWindow(SW_SHOWNORMAL);
        const HWND hwnd = menu->GetSafeHwnd();
        EXPECT_TRUE(PumpUntil([&] { return Viewable(hwnd); }));
        return hwnd;
    };

    HWND menu = openMenu({400, 300});
    // The menu's width is the 200 given to Create.
    EXPECT_EQ(Placed(menu),
              CRect(Device(400), Device(300), Device(400) + Device(200), Device(300) + Device(82)));
    // 6 + 35 + 17 logical pixels below the menu's top lands inside the second row, Paste, whose id
    // is 607.
    Click(Inside(450), Inside(300 + 6 + 35 + 17));
    // Choosing a row destroys the menu and sends Create's message, WM_USER + 100, to main with the
    // row's id in lParam.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(menu) && main.Count(WM_USER + 100) == 1; }));
    EXPECT_EQ(main.Of(WM_USER + 100).at(0).lParam, 607);

    menu = openMenu({400, 300});
    // Logical 700,170 is 100,70 inside the other window at 600,100: the click both closes the menu
    // and reaches that window.
    Click(Inside(700), Inside(170));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(menu) && other.Count(WM_LBUTTONUP) == 1; }));
    EXPECT_EQ(wintest::ClientPoint(other.Of(WM_LBUTTONDOWN).at(0).lParam), CPoint(100, 70));

    // By the corner of the screen the menu opens up and to the left of the point.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // A point 30 by 20 from the bottom-right corner leaves no room for the 200 by 82 menu, so its
    // right and bottom edges are expected at the point.
    menu = openMenu({width - 30, height - 20});
    const CRect logical(width - 230, height - 102, width - 30, height - 20);
    RECT rect{};
    GetWindowRect(menu, &rect);
    EXPECT_EQ(CRect(rect), logical);
    EXPECT_EQ(Placed(menu),
              CRect(Device(logical.left), Device(logical.top), Device(logical.left) + Device(200),
                    Device(logical.top) + Device(82)));
    // Destroyed directly, as no click ends this menu.
    DestroyWindow(menu);
}

TEST_P(X11ScaledTest, CaptionDragMovesTheWindowByTheLogicalDistance) {
    TestWindow main(MainSpec(), DragByAnyPoint);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main); }));
    // Press at 150,150, then move by 40,30: the origin must go from 100,100 to 140,130 in logical
    // pixels and to Device(140), Device(130) natively.
    MoveTo(Inside(150), Inside(150));
    Button(true);
    // The move waits until the caption press has been handled, so the drag has begun.
    ASSERT_TRUE(PumpUntil([&] { return main.Count(WM_NCLBUTTONDOWN) == 1; }));
    MoveTo(Inside(190), Inside(180));
    EXPECT_TRUE(PumpUntil([&] {
        RECT r;
        GetWindowRect(main, &r);
        return r.left == 140 && r.top == 130 &&
               Placed(main).TopLeft() == CPoint(Device(140), Device(130));
    }));
    Button(false);
}

TEST_P(X11ScaledTest, DropDownsOpenBelowTheBoxOrAboveItAtTheBottomAndTakeTheirRows) {
    // The build output holds the skin, so SetImage finds img_combobox.png; the folder is reset at
    // the end.
    SetApplicationFolder(Utf8ToWide(BRIMLOW_OUT_DIR) + L"/");  // the skin's images
    const CRect kBox(20, 20, 220, 58);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // With top = height - 120 the box spans height - 100 to height - 62, leaving 62 logical pixels
    // below, too few for seven rows, so the list opens above.
    for (const int top : {100, height - 120}) {
        SCOPED_TRACE(testing::Message() << "dialog at y " << top);
        coretest::TestDialog dlg;
        MComboBox* box = nullptr;
        dlg.build = [&](coretest::TestDialog& d) {
            box = static_cast<MComboBox*>(d.CreateControl(L"MComboBox", 240, kBox, L"", 1, 1));
        };
        dlg.Create(nullptr, L"Test dialog", WS_POPUP | WS_VISIBLE, 0,
                   CRect(100, top, 400, top + 200));
        ASSERT_NE(box, nullptr);
        box->SetImage(L"img_combobox.png", 4);
        for (int i = 0; i < 7; ++i) {
            box->AddItem((L"Item " + std::to_wstring(i + 1)).c_str(), 100 + i);
        }
        ASSERT_TRUE(PumpUntil([&] { return Viewable(dlg.GetSafeHwnd()); }));
        // kBox is in the dialog's client coordinates, offset by the dialog's origin at 100, top.
        Click(Inside(100 + kBox.CenterPoint().x), Inside(top + kBox.CenterPoint().y));
        HWND drop = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            drop = box->GetDropDown() != nullptr ? box->GetDropDown()->GetSafeHwnd() : nullptr;
            return drop != nullptr && Viewable(drop);
        }));
        RECT rect{};
        GetWindowRect(drop, &rect);
        const CRect placed(rect);
        if (top == 100) {
            // Two logical pixels under the box's bottom edge at 58.
            EXPECT_EQ(placed.top, top + kBox.bottom + 2);  // below the box
        } else {
            EXPECT_EQ(placed.bottom, top + kBox.top);  // above it
        }
        EXPECT_EQ(Placed(drop), CRect(Device(placed.left), Device(placed.top),
                                      Device(placed.left) + Device(placed.Width()),
                                      Device(placed.top) + Device(placed.Height())));
        // The row rectangle is added to the drop-down's screen origin, so the list must sit at
        // that origin.
        const CRect row = box->GetDropDown()->GetList()->GetRowRect(3);
        Click(Inside(placed.left + row.CenterPoint().x), Inside(placed.top + row.CenterPoint().y));
        // Row 3 is the fourth item; choosing it closes the drop-down and selects index 3.
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(drop) && box->GetCurSel() == 3; }));
        dlg.DestroyWindow();
    }
    SetApplicationFolder(L"");
}

// 2.0 and 1.5 scales; at 1.5 rounding in Device and Inside matters. Test names end in Xft192 and
// Xft144.
INSTANTIATE_TEST_SUITE_P(Dpi, X11ScaledTest, ::testing::Values(192, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Xft" + std::to_string(info.param);
                         });

}  // namespace
