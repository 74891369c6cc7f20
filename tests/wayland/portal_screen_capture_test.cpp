// The screen light on a Wayland session: a stand-in screen-sharing portal on a private bus hands
// out a synthetic PipeWire source of known pictures. The key colours match those the light
// takes from the same picture on an X server; the user's grant is kept through the restore
// token; leaving the screen mode stops the frames, and a refusal is told, not shown as black.
#include <glob.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "lighting/screen_light.h"
#include "os/portal_screen_capture.h"
#include "os/x11_screen_capture.h"
#include "wayland/pipewire_session.h"
#include "wayland/stand_in_screen_cast.h"
#include "wayland/synthetic_video_source.h"

// Xlib's macros would break the test framework's headers: they come last.
#include <X11/Xlib.h>

#include "x11/xvfb_server.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kColumns = 18;
constexpr int kRows = 6;
constexpr std::uint32_t kRed = 0xFF0000;  // 0x00RRGGBB
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

// A restore token kept in memory, as the settings keep it.
struct TokenMemory {
    std::string token;
    int saves = 0;

    ScreenCastTokenStore Store() {
        return {[this] { return token; },
                [this](const std::string& value) {
                    token = value;
                    ++saves;
                }};
    }
};

// The cells the screen light takes from an X server showing `left` on the left half of the
// screen and `right` on the right half.
std::vector<COLORREF> CellsOnX11(std::uint32_t left, std::uint32_t right) {
    x11test::XvfbServer server(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24");
    if (!server.Running()) {
        return {};
    }
    Display* display = XOpenDisplay(server.Display().c_str());
    if (display == nullptr) {
        return {};
    }
    for (const auto& [x, pixel] : {std::pair{0, left}, std::pair{kWidth / 2, right}}) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = pixel;
        const Window window = XCreateWindow(display, DefaultRootWindow(display), x, 0, kWidth / 2,
                                            kHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                                            CWOverrideRedirect | CWBackPixel, &attributes);
        XMapWindow(display, window);
    }
    XSync(display, False);
    ScreenLight light(std::make_unique<X11ScreenCapture>(server.Display()));
    light.SetGrid(kColumns, kRows);
    std::vector<COLORREF> cells;
    if (light.SampleOnce()) {
        for (int column = 0; column < kColumns; ++column) {
            for (int row = 0; row < kRows; ++row) {
                cells.push_back(light.Cells().At(column, row));
            }
        }
    }
    XCloseDisplay(display);
    return cells;
}

std::vector<COLORREF> CellsOf(ScreenLight& light) {
    std::vector<COLORREF> cells;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            cells.push_back(light.Cells().At(column, row));
        }
    }
    return cells;
}

class PortalScreenCaptureTest : public testing::Test {
protected:
    void SetUp() override {
        if (!session_.IsRunning()) {
            GTEST_SKIP() << session_.Failure();
        }
        source_ = std::make_unique<SyntheticVideoSource>(kWidth, kHeight);
        node_ = source_->WaitForNode(std::chrono::seconds(10));
        ASSERT_NE(node_, 0u) << "the synthetic source did not reach the PipeWire server";
        portal_ = std::make_unique<StandInScreenCast>(session_.BusAddress(), session_.Socket());
        ASSERT_TRUE(portal_->Ready());
        portal_->Offer(node_, kWidth, kHeight);
    }

    // A screen light on the portal, with the restore token in `tokens_`.
    std::unique_ptr<ScreenLight> MakeLight(PortalScreenCapture** view = nullptr) {
        auto capture =
            std::make_unique<PortalScreenCapture>(tokens_.Store(), session_.BusAddress());
        if (view != nullptr) {
            *view = capture.get();
        }
        auto light = std::make_unique<ScreenLight>(std::move(capture));
        light->SetGrid(kColumns, kRows);
        return light;
    }

    PipeWireSession session_;
    std::unique_ptr<SyntheticVideoSource> source_;
    std::unique_ptr<StandInScreenCast> portal_;
    std::uint32_t node_ = 0;
    TokenMemory tokens_;
};

TEST_F(PortalScreenCaptureTest, KeyColoursMatchTheSamePictureOnAnXServer) {
    const std::vector<COLORREF> redOnX11 = CellsOnX11(kRed, kRed);
    const std::vector<COLORREF> halvesOnX11 = CellsOnX11(kGreen, kBlue);
    ASSERT_FALSE(redOnX11.empty()) << "Xvfb is not available";
    ASSERT_EQ(redOnX11.front(), RGB(0xFF, 0, 0));

    source_->SetColour(kRed);
    PortalScreenCapture* capture = nullptr;
    std::unique_ptr<ScreenLight> light = MakeLight(&capture);
    ASSERT_TRUE(light->SampleOnce());
    EXPECT_EQ(CellsOf(*light), redOnX11);
    EXPECT_EQ(light->Access(), ScreenAccess::kAllowed);

    // What the portal was asked for: one monitor, no pointer, kept until revoked.
    const std::vector<StandInScreenCast::Selection> selections = portal_->Selections();
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].types, 1u);
    EXPECT_FALSE(selections[0].multiple);
    EXPECT_EQ(selections[0].cursorMode, 1u);
    EXPECT_EQ(selections[0].persistMode, 2u);
    EXPECT_EQ(selections[0].restoreToken, "");

    source_->SetHalves(kGreen, kBlue);
    // A frame sent after the change has arrived once two more have.
    const std::uint64_t received = capture->FramesReceived();
    ASSERT_TRUE(WaitUntil([&] { return capture->FramesReceived() >= received + 2; },
                          std::chrono::seconds(5)));
    ASSERT_TRUE(light->SampleOnce());
    EXPECT_EQ(CellsOf(*light), halvesOnX11);
    EXPECT_EQ(light->Cells().At(0, 0), RGB(0, 0xFF, 0));
    EXPECT_EQ(light->Cells().At(kColumns - 1, kRows - 1), RGB(0, 0, 0xFF));
}

TEST_F(PortalScreenCaptureTest, TheRestoreTokenIsStoredAndPassedBackAtTheNextStart) {
    source_->SetColour(kRed);
    {
        std::unique_ptr<ScreenLight> light = MakeLight();
        ASSERT_TRUE(light->SampleOnce());
    }
    EXPECT_EQ(tokens_.token, "restore-1");
    // Closed on exit: the desktop stops sharing.
    EXPECT_TRUE(portal_->WaitForClosedSessions(1));

    // The next start of the program.
    std::unique_ptr<ScreenLight> light = MakeLight();
    ASSERT_TRUE(light->SampleOnce());
    const std::vector<StandInScreenCast::Selection> selections = portal_->Selections();
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[1].restoreToken, "restore-1");
    // The portal's newer token replaces the old one.
    EXPECT_EQ(tokens_.token, "restore-2");
}

TEST_F(PortalScreenCaptureTest, LeavingTheScreenModeStopsTheFramesAndKeepsTheGrant) {
    source_->SetColour(kBlue);
    PortalScreenCapture* capture = nullptr;
    std::unique_ptr<ScreenLight> light = MakeLight(&capture);
    light->SetEnabled(true);
    ASSERT_TRUE(light->WaitForSamples(3, std::chrono::seconds(10)));
    light->SetEnabled(false);

    // The source goes on sending; none of it reaches the program any more.
    const std::uint64_t received = capture->FramesReceived();
    const std::uint64_t sent = source_->FramesSent();
    EXPECT_TRUE(
        WaitUntil([&] { return source_->FramesSent() >= sent + 6; }, std::chrono::seconds(5)));
    EXPECT_EQ(capture->FramesReceived(), received);
    EXPECT_EQ(portal_->ClosedSessions(), 0);

    // Back in the screen mode: the same session, no new question.
    light->SetEnabled(true);
    const std::uint64_t samples = light->SampleCount();
    ASSERT_TRUE(light->WaitForSamples(samples + 2, std::chrono::seconds(10)));
    EXPECT_GT(capture->FramesReceived(), received);
    EXPECT_EQ(portal_->Selections().size(), 1u);
    EXPECT_EQ(light->Cells().At(0, 0), RGB(0, 0, 0xFF));

    light.reset();
    EXPECT_TRUE(portal_->WaitForClosedSessions(1));
}

TEST_F(PortalScreenCaptureTest, ARefusalIsToldAndAskedAgainOnlyAfterLeavingTheMode) {
    portal_->SetAllowed(false);
    std::unique_ptr<ScreenLight> light = MakeLight();
    std::vector<ScreenAccess> told;
    std::mutex toldLock;
    light->SetAccessListener([&](ScreenAccess access) {
        const std::lock_guard guard(toldLock);
        told.push_back(access);
    });
    EXPECT_FALSE(light->SampleOnce());
    EXPECT_EQ(light->Access(), ScreenAccess::kDeclined);
    // Tried again a second later: no new question on the screen.
    EXPECT_FALSE(light->SampleOnce());
    EXPECT_EQ(portal_->Selections().size(), 1u);
    EXPECT_TRUE(tokens_.token.empty());

    // The user leaves the mode and comes back: asked again, and this time allowed.
    light->SetEnabled(false);
    portal_->SetAllowed(true);
    EXPECT_TRUE(light->SampleOnce());
    EXPECT_EQ(portal_->Selections().size(), 2u);
    EXPECT_EQ(light->Access(), ScreenAccess::kAllowed);
    const std::lock_guard guard(toldLock);
    EXPECT_EQ(told, (std::vector{ScreenAccess::kDeclined, ScreenAccess::kAllowed}));
}

TEST(PortalScreenCaptureNoPortalTest, ADesktopWithoutScreenSharingIsTold) {
    PrivateSessionBus bus;
    if (!bus.IsRunning()) {
        GTEST_SKIP() << bus.Failure();
    }
    TokenMemory tokens;
    ScreenLight light(std::make_unique<PortalScreenCapture>(tokens.Store(), bus.Address()));
    light.SetGrid(kColumns, kRows);
    EXPECT_FALSE(light.SampleOnce());
    EXPECT_EQ(light.Access(), ScreenAccess::kNoSharing);
    EXPECT_EQ(tokens.saves, 0);
}

TEST(RealScreenCastPortalTest, SharesTheScreenWhereTheMachineHasARenderDevice) {
    glob_t found{};
    const bool renderDevice = glob("/dev/dri/renderD*", 0, nullptr, &found) == 0;
    globfree(&found);
    if (!renderDevice) {
        GTEST_SKIP() << "no render device (/dev/dri/renderD*): the wlroots portal shares screens "
                        "only through GPU buffers, so it cannot start a cast on this machine";
    }
    const char* bus = std::getenv("BRIMLOW_DESKTOP_BUS");
    if (bus == nullptr || *bus == '\0') {
        GTEST_SKIP() << "BRIMLOW_DESKTOP_BUS names no session bus with a running desktop portal";
    }
    TokenMemory tokens;
    ScreenLight light(std::make_unique<PortalScreenCapture>(tokens.Store(), bus));
    light.SetGrid(kColumns, kRows);
    EXPECT_TRUE(light.SampleOnce());
    EXPECT_EQ(light.Access(), ScreenAccess::kAllowed);
}

}  // namespace
