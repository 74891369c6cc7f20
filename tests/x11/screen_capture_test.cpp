// The screen light's capture on a private Xvfb server: a window filled with one colour shows
// in the key grid cells it covers, shrunk on the server or read whole, through shared memory
// or the connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lighting/screen_light.h"
#include "os/x11_screen_capture.h"

// Xlib's macros would break the test framework's headers: they come last.
#include <X11/Xlib.h>

#include "x11/x_connection_relay.h"
#include "x11/xvfb_server.h"

namespace {

constexpr unsigned long kOrange = 0xFF8000;  // 0x00RRGGBB as a TrueColor pixel

class ScreenCaptureTest : public testing::TestWithParam<X11CaptureOptions> {
protected:
    void SetUp() override {
        if (!server_.Running()) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        display_ = XOpenDisplay(server_.Display().c_str());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }

    // Shows an override-redirect window of one colour and waits until the server has
    // painted it.
    void ShowWindow(int x, int y, int width, int height, unsigned long pixel) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = pixel;
        const Window window =
            XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapWindow(display_, window);
        // The background is painted when the map is carried out; the round trip waits for it.
        XSync(display_, False);
    }

    x11test::XvfbServer server_{"640x480x24"};
    Display* display_ = nullptr;
};

TEST_P(ScreenCaptureTest, AWindowOfOneColourFillsTheCellsItCovers) {
    // The left half of the screen, and the top half of the right half.
    ShowWindow(0, 0, 320, 480, kOrange);
    ShowWindow(320, 0, 320, 240, 0x0000FF);
    auto capture = std::make_unique<X11ScreenCapture>(server_.Display(), GetParam());
    X11ScreenCapture* view = capture.get();
    ScreenLight light(std::move(capture));
    light.SetGrid(4, 2);
    ASSERT_TRUE(light.SampleOnce());
    EXPECT_EQ(view->ShrinksOnServer(), GetParam().shrinkOnServer);
    EXPECT_EQ(view->UsesSharedMemory(), GetParam().sharedMemory);
    const ScreenCells& cells = light.Cells();
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(cells.At(column, row), RGB(0xFF, 0x80, 0x00)) << column << ", " << row;
        }
    }
    EXPECT_EQ(cells.At(2, 0), RGB(0, 0, 0xFF));
    EXPECT_EQ(cells.At(3, 0), RGB(0, 0, 0xFF));
    EXPECT_NE(cells.At(3, 1), RGB(0, 0, 0xFF));

    // A new picture follows the screen.
    ShowWindow(0, 0, 640, 480, 0x00FF00);
    ASSERT_TRUE(light.SampleOnce());
    EXPECT_EQ(light.Cells().At(3, 1), RGB(0, 0xFF, 0));
}

INSTANTIATE_TEST_SUITE_P(Ways, ScreenCaptureTest,
                         testing::Values(X11CaptureOptions{true, true},
                                         X11CaptureOptions{true, false},
                                         X11CaptureOptions{false, true},
                                         X11CaptureOptions{false, false}),
                         [](const testing::TestParamInfo<X11CaptureOptions>& info) {
                             return std::string(info.param.shrinkOnServer ? "Shrunk" : "Whole") +
                                    (info.param.sharedMemory ? "Shared" : "Sent");
                         });

TEST(ScreenCaptureNoServerTest, NoDisplayMeansNoSamples) {
    ScreenLight light(std::make_unique<X11ScreenCapture>(":" + std::to_string(999)));
    light.SetGrid(4, 2);
    EXPECT_FALSE(light.SampleOnce());
    EXPECT_EQ(light.Cells().At(0, 0), 0u);
}

TEST(ScreenCaptureLostServerTest, ALostServerFailsTheSampleAndIsTriedAgain) {
    x11test::XvfbServer server("320x200x24");
    if (!server.Running()) {
        GTEST_SKIP() << "Xvfb is not available";
    }
    // The capture reaches the server through a relay that can cut it off while its display
    // name stays unused by any other server.
    x11test::XConnectionRelay relay(server.Display());
    ASSERT_TRUE(relay.Running());
    ScreenLight light(std::make_unique<X11ScreenCapture>(relay.Display()));
    light.SetGrid(2, 2);
    ASSERT_TRUE(light.SampleOnce());
    relay.Cut();
    EXPECT_FALSE(light.SampleOnce());
    EXPECT_FALSE(light.SampleOnce());
    // Once the server is back, the next sample connects again.
    relay.Resume();
    EXPECT_TRUE(light.SampleOnce());
}

}  // namespace
