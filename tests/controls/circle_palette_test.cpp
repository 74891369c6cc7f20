// The colour wheel on the skin generator's wheel picture: picks at known points report the
// colours that picture shows there, picks beyond 65 pixels do nothing, the marker's own rings
// do not colour a pick, and a drag moves in steps and stays on the rim outside the wheel.
#include <cmath>
#include <filesystem>

#include "controls_test_support.h"
#include "lumoui/controls/circle_palette.h"
#include "lumoui/controls/hsb_color.h"
#include "lumoui/gfx/image.h"

namespace controlstest {
namespace {

using LumoUI::CirclePalette;

// The control is 131 pixels square, the width of the wheel picture, so control pixels and picture
// pixels match one to one. The centre is 65 pixels in from each edge.
const CRect kWheel(20, 20, 151, 151);
const CPoint kCentre(85, 85);

class CirclePaletteTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Writing a file under the theme folder creates that folder, which
        // std::filesystem::copy_file needs because it does not create directories.
        app.folder.WriteFile("skins/theme1/.keep", "");
        std::filesystem::copy_file(
            std::string(BRIMLOW_OUT_DIR) + "/skins/theme1/img_circlepalette.png",
            app.SkinPath("img_circlepalette.png"));
        // A second copy of the picture is loaded in the test so that expected colours can be read
        // straight from its pixels.
        picture = LumoUI::Image::FromFile(Utf8ToWide(app.SkinPath("img_circlepalette.png")));
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->GetWidth(), 131) << "the wheel is drawn at the size it is placed";
        hwnd = dlg.Open();
        wheel =
            static_cast<CirclePalette*>(dlg.CreateControl(L"CirclePalette", 30, kWheel, L"", 1, 1));
        ASSERT_NE(wheel, nullptr);
        ASSERT_EQ(wheel->SetImage(L"img_circlepalette.png", 1), 1);
        Pump();
    }

    // The colour the skin generator drew at a window point of the wheel.
    ARGB Drawn(CPoint pt) const {
        // A window point is mapped to a picture pixel by subtracting the control's top-left
        // corner. This is only valid for points inside kWheel.
        return picture->GetFrame(0).GetPixel(pt.x - kWheel.left, pt.y - kWheel.top);
    }
    void ClickAt(CPoint pt) {
        display->AdvanceTime(1000);  // no double clicks
        display->Click(Screen(pt.x, pt.y));
        Pump();
    }
    // Picks collects the lparam of every MN_COLORCHANGED from the wheel since the notes were last
    // cleared.
    std::vector<LPARAM> Picks() const {
        std::vector<LPARAM> colours;
        for (const auto& n : dlg.notes) {
            if (n.code == MN_COLORCHANGED && n.id == 30) {
                colours.push_back(n.lparam);
            }
        }
        return colours;
    }

    std::unique_ptr<LumoUI::Image> picture;
    TestDialog dlg;
    HWND hwnd = nullptr;
    CirclePalette* wheel = nullptr;
};

TEST_F(CirclePaletteTest, ClicksAtKnownPointsReportTheColoursTheWheelShowsThere) {
    EXPECT_EQ(wheel->GetSelectColor(), RGB(255, 0, 0)) << "red until the first pick";
    const struct {
        const char* what;
        CPoint pt;
        int strongest;  // channel shift of the strongest colour; -1: all alike (white)
    } cases[] = {
        {"centre", kCentre, -1},
        {"0 degrees", CPoint(kCentre.x + 60, kCentre.y), 16},
        {"120 degrees", CPoint(kCentre.x - 30, kCentre.y - 52), 8},
        {"240 degrees", CPoint(kCentre.x - 30, kCentre.y + 52), 0},
    };
    for (const auto& c : cases) {
        dlg.notes.clear();
        ClickAt(c.pt);
        ASSERT_EQ(Picks().size(), 1u) << c.what;
        // The reported COLORREF is turned into ARGB so it can be compared with the picture's
        // pixel.
        const ARGB reported = ArgbFromColorref(static_cast<COLORREF>(Picks()[0]));
        EXPECT_TRUE(SameColor(reported, Drawn(c.pt))) << c.what;
        EXPECT_EQ(wheel->GetSelectColor(), static_cast<COLORREF>(Picks()[0]));
        // Each pick moves the marker so that it is centred on the clicked point.
        EXPECT_EQ(wheel->GetThumbRect().CenterPoint(), c.pt) << c.what;
        const int channels[] = {RedOf(reported), GreenOf(reported), BlueOf(reported)};
        if (c.strongest < 0) {
            EXPECT_GE(*std::min_element(channels, channels + 3), 250) << c.what << ": white";
        } else {
            const int strongest = (c.strongest == 16 ? 0 : c.strongest == 8 ? 1 : 2);
            EXPECT_GE(channels[strongest], 250) << c.what;
            for (int i = 0; i < 3; ++i) {
                if (i != strongest) {
                    EXPECT_LT(channels[i], 60) << c.what << " channel " << i;
                }
            }
        }
    }
}

TEST_F(CirclePaletteTest, PicksBeyondTheRadiusDoNothingAndTheMarkerDoesNotColourAPick) {
    const CRect start = wheel->GetThumbRect();
    // The thumb is 10 pixels square, and its centre starts at (125, 55).
    EXPECT_EQ(start, CRect(120, 50, 130, 60)) << "at (100, 30) inside the wheel";
    // Point (135, 135) is about 70.7 pixels from the centre, beyond the 65-pixel radius but still
    // inside the control's rectangle.
    ClickAt(CPoint(kCentre.x + 50, kCentre.y + 50));  // 70 pixels out, still on the control
    EXPECT_TRUE(Picks().empty());
    EXPECT_EQ(wheel->GetThumbRect(), start);

    const CPoint inside(kCentre.x + 42, kCentre.y + 42);  // 59 pixels out
    // 42 * sqrt(2) is about 59.4, and GetDistanse reports 59.
    EXPECT_EQ(wheel->GetDistanse(inside), 59);
    ClickAt(inside);
    ASSERT_EQ(Picks().size(), 1u);
    EXPECT_EQ(wheel->GetThumbRect().CenterPoint(), inside);

    // Well inside the wheel, where its picture is opaque: the pixel of the marker's rings that
    // differs most from the wheel beneath it.
    const CPoint marked(kCentre.x + 25, kCentre.y - 20);
    ClickAt(marked);
    ASSERT_EQ(Picks().size(), 2u);
    const LumoUI::HeadlessImage shown = Shown(hwnd);
    CPoint ring;
    int most = 0;
    // The search covers the thumb square widened by one pixel on each side, so a ring drawn on its
    // border is included.
    CRect square = wheel->GetThumbRect();
    square.InflateRect(1, 1);
    for (int y = square.top; y < square.bottom; ++y) {
        for (int x = square.left; x < square.right; ++x) {
            const ARGB a = shown.Color(x, y);
            const ARGB b = Drawn(CPoint(x, y));
            const int d = std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
                          std::abs(BlueOf(a) - BlueOf(b));
            // The clicked point itself is left out, so the chosen pixel is one that only the rings
            // changed.
            if (d > most && CPoint(x, y) != marked) {
                most = d;
                ring = CPoint(x, y);
            }
        }
    }
    ASSERT_GT(most, 60) << "the rings are drawn over the wheel";
    // A click on a ring pixel must report the wheel's colour beneath it, not the ring's colour.
    ClickAt(ring);
    ASSERT_EQ(Picks().size(), 3u);
    EXPECT_TRUE(SameColor(ArgbFromColorref(static_cast<COLORREF>(Picks()[2])), Drawn(ring)));

    wheel->SetEnabled(0);
    ClickAt(kCentre);
    EXPECT_EQ(Picks().size(), 3u) << "a disabled wheel ignores the mouse";
}

TEST_F(CirclePaletteTest, AColourChosenElsewhereMovesTheMarkerToItsHueAndSaturation) {
    const struct {
        COLORREF colour;
        int distance;  // from the centre, in whole pixels
    } cases[] = {
        {RGB(255, 0, 0), 64},   {RGB(0, 255, 0), 64},    {RGB(0, 0, 255), 64},
        {RGB(255, 255, 0), 64}, {RGB(0, 0, 120), 64},    {RGB(255, 128, 128), 32},
        {RGB(40, 200, 90), 52}, {RGB(255, 255, 255), 0}, {RGB(0, 0, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        wheel->SetSelectColor(c.colour);
        Pump();
        EXPECT_EQ(wheel->GetSelectColor(), c.colour);
        const CPoint marker = wheel->GetThumbRect().CenterPoint();
        EXPECT_EQ(wheel->GetLastPoint(), marker);
        EXPECT_NEAR(wheel->GetDistanse(marker), c.distance, 1);
        // The wheel's picture shows there the colour's hue and saturation, at full brightness.
        const LumoUI::HsbColor wanted = LumoUI::ColorrefToHsb(c.colour);
        const LumoUI::HsbColor drawn = LumoUI::ColorrefToHsb(ColorrefFromArgb(Drawn(marker)));
        // Hue is compared only for colours with some saturation, since the hue of a grey is
        // arbitrary. The angle difference wraps, so 359 and 1 degrees are 2 apart.
        if (wanted.saturation > 0) {
            const int hueOff = std::abs(drawn.hue - wanted.hue);
            EXPECT_LE(std::min(hueOff, 360 - hueOff), 3);
        }
        // The wanted saturation is capped at 196 before the comparison, with a tolerance of 6.
        EXPECT_NEAR(drawn.saturation, std::min(wanted.saturation, 196), 6);
        // The marker is drawn there.
        EXPECT_FALSE(SameColor(Shown(hwnd).Color(marker.x - 4, marker.y),
                               Drawn(CPoint(marker.x - 4, marker.y))));
    }
    EXPECT_TRUE(Picks().empty()) << "nothing is reported";

    // The wheel's own pick, shown again as the page does, stays where the pointer put it.
    const CPoint picked(kCentre.x - 17, kCentre.y + 29);
    // Setting the colour the wheel itself reported must not move the marker away from the pixel
    // that was clicked.
    ClickAt(picked);
    ASSERT_EQ(Picks().size(), 1u);
    wheel->SetSelectColor(static_cast<COLORREF>(Picks()[0]));
    EXPECT_EQ(wheel->GetThumbRect().CenterPoint(), picked);
}

TEST_F(CirclePaletteTest, ADragMovesInStepsAndStaysOnTheRimOutsideTheWheel) {
    const CPoint start = wheel->GetThumbRect().CenterPoint();
    display->MoveMouse(Screen(start.x, start.y));
    // Pressing on the marker's own centre starts a drag (state 2) without moving it, so nothing is
    // reported.
    display->PressButton(Screen(start.x, start.y));
    Pump();
    EXPECT_EQ(wheel->GetState(), 2) << "a press on the marker starts a drag";
    EXPECT_TRUE(Picks().empty()) << "the marker did not move";

    // A move of 3 pixels is below the step, while a move of 6 is taken and reported.
    display->MoveMouse(Screen(start.x + 3, start.y));
    Pump();
    EXPECT_TRUE(Picks().empty()) << "3 pixels are not a step";
    display->MoveMouse(Screen(start.x + 6, start.y));
    Pump();
    ASSERT_EQ(Picks().size(), 1u);
    EXPECT_EQ(wheel->GetLastPoint(), CPoint(start.x + 6, start.y));

    // Far outside the wheel and the control: the marker goes to the rim in that direction.
    const CPoint far(300, 60);
    // Point (300, 60) lies outside both the wheel and the control, so the marker is placed on the
    // rim along the pointer's direction.
    display->MoveMouse(Screen(far.x, far.y));
    Pump();
    ASSERT_EQ(Picks().size(), 2u);
    const CPoint rim = wheel->GetLastPoint();
    EXPECT_EQ(wheel->GetThumbRect().CenterPoint(), rim);
    EXPECT_GE(wheel->GetDistanse(rim), 63);
    EXPECT_LE(wheel->GetDistanse(rim), CirclePalette::kRadius);
    // The angles from the centre to the pointer and to the marker must agree within 0.03 radians.
    const double pointer = std::atan2(far.y - kCentre.y, far.x - kCentre.x);
    const double marker = std::atan2(rim.y - kCentre.y, rim.x - kCentre.x);
    EXPECT_NEAR(marker, pointer, 0.03);
    EXPECT_TRUE(SameColor(ArgbFromColorref(static_cast<COLORREF>(Picks()[1])), Drawn(rim)))
        << "the colour under the marker, not under the pointer";

    // After the release the drag ends (state 0), and later moves no longer pick colours.
    display->ReleaseButton(Screen(far.x, far.y));
    Pump();
    EXPECT_EQ(wheel->GetState(), 0);
    display->MoveMouse(Screen(kCentre.x, kCentre.y));
    Pump();
    EXPECT_EQ(Picks().size(), 2u) << "without a drag, moves pick nothing";
}

}  // namespace
}  // namespace controlstest

namespace controlstest {
namespace {

// At display scale 2 the wheel is drawn from its double-density picture, and a pick reports
// the device pixel drawn under the pointer (the one at the centre of the logical pixel).
TEST_F(ControlsTest, AtScaleTwoTheWheelReportsTheDevicePixelDrawnUnderThePointer) {
    // This test swaps the display for a headless backend at scale 2 on a 3840 by 2160 screen.
    LumoUI::HeadlessOptions options;
    options.scale = 2.0;
    options.screenWidth = 3840;
    options.screenHeight = 2160;
    display = LumoUI::UseHeadlessBackend(options);
    ASSERT_NE(display, nullptr);
    app.folder.WriteFile("skins/theme1/.keep", "");
    // Both pictures are copied. The @2x one is 262 pixels wide, twice the 131 of the normal one.
    for (const char* name : {"img_circlepalette.png", "img_circlepalette@2x.png"}) {
        std::filesystem::copy_file(std::string(BRIMLOW_OUT_DIR) + "/skins/theme1/" + name,
                                   app.SkinPath(name));
    }
    const auto dense =
        LumoUI::Image::FromFile(Utf8ToWide(app.SkinPath("img_circlepalette@2x.png")));
    ASSERT_NE(dense, nullptr);
    ASSERT_EQ(dense->GetWidth(), 262);
    TestDialog dlg;
    dlg.Open();
    auto* wheel =
        static_cast<CirclePalette*>(dlg.CreateControl(L"CirclePalette", 30, kWheel, L"", 1, 1));
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->SetImage(L"img_circlepalette.png", 1), 1);
    Pump();
    for (const CPoint pt :
         {CPoint(kCentre.x + 60, kCentre.y), CPoint(kCentre.x - 30, kCentre.y - 52),
          CPoint(kCentre.x + 17, kCentre.y + 23)}) {
        SCOPED_TRACE(testing::Message() << pt.x << "," << pt.y);
        dlg.notes.clear();
        display->AdvanceTime(1000);
        const CPoint screen = Screen(pt.x, pt.y);
        // The click is in device pixels: doubling the logical screen point and adding 1 hits the
        // lower-right device pixel of that logical pixel's 2 by 2 block.
        display->Click(CPoint(screen.x * 2 + 1, screen.y * 2 + 1));
        Pump();
        std::vector<LPARAM> picks;
        for (const auto& n : dlg.notes) {
            if (n.code == MN_COLORCHANGED && n.id == 30) {
                picks.push_back(n.lparam);
            }
        }
        ASSERT_EQ(picks.size(), 1u);
        // The expected colour is the dense picture's device pixel that matches the clicked device
        // pixel: twice the control-relative offset, plus 1.
        const ARGB drawn = dense->GetFrame(0).GetDevicePixel(2 * (pt.x - kWheel.left) + 1,
                                                             2 * (pt.y - kWheel.top) + 1);
        EXPECT_TRUE(SameColor(ArgbFromColorref(static_cast<COLORREF>(picks[0])), drawn));
    }
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace controlstest
