// The paint pass of a shown dialog: the background (colours or an image by its mode),
// per-pixel alpha output, the message overlay and progress with their timers, the caret, and
// the pause between passes.
#include <cstdlib>

#include "core_test_support.h"
#include "lumoui/core/manager.h"
#include "lumoui/gfx/graphics.h"

namespace coretest {
namespace {

using LumoUI::Bitmap;
using LumoUI::HeadlessFrame;
using LumoUI::HeadlessImage;
using PaintPassTest = CoreTest;

bool Near(ARGB a, ARGB b) {
    // Colours are compared with NearColor's tolerance instead of exactly, because the fills carry
    // alpha 0xFE.
    return NearColor(a, b, true);
}

// Frame index 0 is the newest frame. A failed fetch is recorded as a test failure, and the image
// is returned anyway.
HeadlessImage LatestFrame(LumoUI::HeadlessBackend* display, HWND hwnd) {
    HeadlessFrame frame;
    EXPECT_TRUE(display->GetFrame(hwnd, 0, &frame));
    return frame.image;
}

// A control whose cached image holds raw pixels as a drawing that leaves alpha alone would:
// transparent black at x 0, a colour with alpha 0 at x 1, half-transparent red at x 2.
class RawPixels : public MControl {
public:
    RawPixels(MObject* parent, UINT id, CRect rect) : MControl(parent, id, rect, 1, 1, 1) {}
    void DrawControl(HDC& dc, CRect) override {
        // The cache is written only when a rebuild is due. The raw words go into columns 0 to 2 of
        // every row, and MarkDirty flags that the bitmap was changed directly.
        if (!GetUpdate()) {
            UpdateMemDC(dc, rect_.Width(), rect_.Height());
            Bitmap* cache = MemDC().GetBitmap();
            const LumoUI::PixelView view = cache->View();
            for (int y = 0; y < rect_.Height(); ++y) {
                view.Row(y)[0] = 0x00000000;
                view.Row(y)[1] = 0x00204060;
                view.Row(y)[2] = 0x80800000;
            }
            cache->MarkDirty();
        }
        // The cache is blitted on every pass, rebuilt or not, so the second frame shows the same
        // raw pixels.
        dc.BitBlt(rect_.left, rect_.top, rect_.Width(), rect_.Height(), MemDC(), 0, 0);
    }
};

TEST_F(PaintPassTest, WithoutABackgroundImageAFramedColourFillCoversTheWindow) {
    TestDialog dlg;
    dlg.GetPaintManager().SetBackColor(RGB(10, 20, 30), RGB(200, 100, 50));
    const HWND hwnd = dlg.Open();
    const HeadlessImage image = LatestFrame(display, hwnd);
    ASSERT_EQ(image.Size(), CSize(300, 200));
    // 0xFEC86432 is RGB(200, 100, 50), the second SetBackColor argument, drawn as a one-pixel
    // border. 0xFE0A141E is RGB(10, 20, 30), the first argument, filling the inside. Both carry
    // the background alpha 0xFE.
    const ARGB frame = 0xFEC86432;
    const ARGB back = 0xFE0A141E;
    for (const CPoint edge :
         {CPoint(0, 0), CPoint(150, 0), CPoint(299, 0), CPoint(0, 100), CPoint(299, 100),
          CPoint(0, 199), CPoint(150, 199), CPoint(299, 199)}) {
        EXPECT_TRUE(Near(image.Color(edge.x, edge.y), frame)) << edge.x << "," << edge.y;
    }
    for (const CPoint inner : {CPoint(1, 1), CPoint(150, 100), CPoint(298, 198)}) {
        EXPECT_TRUE(Near(image.Color(inner.x, inner.y), back)) << inner.x << "," << inner.y;
    }
}

TEST_F(PaintPassTest, ALayeredWindowKeepsItsAlphaFromPassToPass) {
    TestDialog dlg;
    dlg.build = [](TestDialog& d) { d.Add<RawPixels>(1, CRect(10, 10, 20, 20)); };
    dlg.SetLayeredWindow(1);
    const HWND hwnd = dlg.Open();
    const HeadlessImage first = LatestFrame(display, hwnd);
    // A whole invalidate forces a second pass, so there are exactly two frames to compare.
    dlg.GetPaintManager().Invalidate();
    Pump();
    ASSERT_EQ(display->FrameCount(hwnd), 2);
    const HeadlessImage second = LatestFrame(display, hwnd);
    // Only the alpha byte is compared. It must match pixel for pixel between the first pass and
    // the second.
    for (int y = 0; y < first.Height(); ++y) {
        for (int x = 0; x < first.Width(); ++x) {
            ASSERT_EQ(first.Pixel(x, y) >> 24, second.Pixel(x, y) >> 24) << x << "," << y;
        }
    }
    // Window columns 10, 11 and 12 are the control's columns 0, 1 and 2, and row 15 lies inside
    // it.
    EXPECT_EQ(second.Pixel(10, 15), 0u) << "black drawn without alpha stays transparent";
    EXPECT_EQ(second.Pixel(11, 15), 0xFF204060u) << "a colour drawn without alpha is opaque";
    EXPECT_EQ(second.Pixel(12, 15), 0x80800000u) << "real alpha is kept";
    // (5, 5) lies outside the control, where only the background shows.
    EXPECT_EQ(second.Pixel(5, 5) >> 24, 0xFEu) << "the background's alpha";
}

// A background image whose four 30 x 30 corners each hold a gradient of their own and whose
// edges and centre are plain.
Bitmap CornerImage() {
    Bitmap bitmap(100, 80);
    bitmap.Clear(0xFF808080);
    for (int corner = 0; corner < 4; ++corner) {
        // Corners 0 to 3 are top-left, top-right, bottom-left and bottom-right. Their blue
        // channels are 40, 100, 160 and 220 to tell them apart.
        const int x0 = corner % 2 == 0 ? 0 : 70;
        const int y0 = corner < 2 ? 0 : 50;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                bitmap.SetPixel(x0 + x, y0 + y, MakeARGB(255, x * 8, y * 8, 40 + corner * 60));
            }
        }
    }
    return bitmap;
}

TEST_F(PaintPassTest, TheFrameModeKeepsTheImageCornersUnscaledAtAnySize) {
    ScopedAppFolder app;
    const Bitmap source = CornerImage();
    app.WriteSkin("bk.png", source);
    // The smallest size, 157 x 61, is still at least 60 tall, so the top and bottom corners do not
    // overlap.
    for (const CSize size : {CSize(300, 200), CSize(157, 61), CSize(640, 480)}) {
        TestDialog dlg;
        ASSERT_EQ(dlg.LoadBKImage(L"bk.png"), 1);
        // 30 is the corner size that frame mode keeps at one-to-one scale.
        dlg.SetBackMode(LumoUI::BackModeFrame, 30);
        const HWND hwnd =
            dlg.Create(nullptr, L"bk", WS_POPUP | WS_VISIBLE, 0, CRect(CPoint(100, 100), size));
        Pump();
        const HeadlessImage image = LatestFrame(display, hwnd);
        ASSERT_EQ(image.Size(), size);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                ASSERT_EQ(image.Color(x, y), source.GetPixel(x, y));
                // At width 157 this maps window columns 127 to 156 onto source columns 70 to 99.
                ASSERT_EQ(image.Color(size.cx - 30 + x, y), source.GetPixel(70 + x, y));
                ASSERT_EQ(image.Color(x, size.cy - 30 + y), source.GetPixel(x, 50 + y));
                ASSERT_EQ(image.Color(size.cx - 30 + x, size.cy - 30 + y),
                          source.GetPixel(70 + x, 50 + y));
            }
        }
        // The centre and edges of the source are plain 0xFF808080, so stretching them keeps that
        // value.
        EXPECT_EQ(image.Color(size.cx / 2, size.cy / 2), 0xFF808080u) << "stretched centre";
    }
}

TEST_F(PaintPassTest, TheNormalModeDrawsTheImageAtItsSizeAndAFailedLoadFallsBackToColours) {
    ScopedAppFolder app;
    app.WriteSkin("small.png", 50, 40, 0xFF112233);
    TestDialog dlg;
    ASSERT_EQ(dlg.LoadBKImage(L"small.png"), 1);
    HWND hwnd = dlg.Open();
    HeadlessImage image = LatestFrame(display, hwnd);
    EXPECT_EQ(image.Color(0, 0), 0xFF112233u);
    EXPECT_EQ(image.Color(49, 39), 0xFF112233u);
    // (50, 39) is one column past the 50 x 40 image. No background colour is drawn there, so the
    // RGB bits are zero.
    EXPECT_EQ(image.Color(50, 39) & 0xFFFFFF, 0u) << "nothing beyond the image";

    // A failed load returns 0 and clears the previously loaded image, so the next pass falls back
    // to the colour fill.
    EXPECT_EQ(dlg.LoadBKImage(L"missing.png"), 0);
    EXPECT_EQ(dlg.GetPaintManager().GetBKImage(), nullptr);
    Pump();
    image = LatestFrame(display, hwnd);
    EXPECT_TRUE(Near(image.Color(0, 0), 0xFE10A8FD)) << "the default frame colour";
}

// A control that tints what lies beneath it.
class Tint : public MControl {
public:
    Tint(MObject* parent, UINT id, CRect rect, ARGB tint)
        : MControl(parent, id, rect, 1, 1, 1), tint_(tint) {}
    void DrawControl(HDC& dc, CRect) override {
        // The translucent fill is drawn only while the cache is rebuilt and BeginMemDC succeeds.
        // The cache then holds whatever lay beneath at that moment.
        if (!GetUpdate() && BeginMemDC(dc)) {
            LumoUI::Graphics(MemDC()).FillRectangle(tint_,
                                                    CRect(0, 0, rect_.Width(), rect_.Height()));
        }
        CopyMemDC(dc);
    }

private:
    ARGB tint_;
};

TEST_F(PaintPassTest, ASmallRepaintLeavesWhatAWholeRepaintWould) {
    ScopedAppFolder app;
    app.WriteSkin("bk.png", CornerImage());
    TestDialog dlg;
    MControl* lower = nullptr;
    MControl* upper = nullptr;
    dlg.build = [&](TestDialog& d) {
        // lower and upper overlap in (60, 40)-(90, 90). The third control stands apart.
        lower = d.Add<Tint>(1, CRect(10, 10, 90, 90), 0x80FF0000);
        upper = d.Add<Tint>(2, CRect(60, 40, 160, 120), 0x8000FF00);
        d.Add<Tint>(3, CRect(200, 100, 280, 180), 0x800000FF);
    };
    dlg.LoadBKImage(L"bk.png");
    dlg.SetBackMode(LumoUI::BackModeFrame, 30);
    const HWND hwnd = dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    // Caches rebuilt in small passes take what lies beneath their whole rectangle.
    upper->UpdateControl(1, 0);
    Pump();
    // Marks lower for a rebuild. The next pass is limited to (20, 20)-(30, 30), yet the rebuilt
    // cache has to take in all that lies beneath lower's whole rectangle.
    lower->SetUpdate(0, 0);
    pm.InvalidateRect(CRect(20, 20, 30, 30), FALSE);
    Pump();
    pm.Invalidate();
    Pump();
    const HeadlessImage partial = display->WindowImage(hwnd);
    // Every cache is marked for a rebuild before a whole repaint, giving the reference image that
    // the partial result must equal.
    for (const auto& control : dlg.GetControls()) {
        control->SetUpdate(0, 0);
    }
    pm.Invalidate();
    Pump();
    EXPECT_TRUE(partial == display->WindowImage(hwnd));
}

TEST_F(PaintPassTest, AMessageIsHeldForThreeSecondsAndThenFadesOut) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    dlg.SetMessage(L"Saved", CRect(), LumoUI::MsgLevelInfo);
    const LumoUI::MessageOverlay& overlay = dlg.GetPaintManager().GetMessageOverlay();
    // The default box is 200 wide, centred in the 300-wide window, and spans y 140 to 198.
    EXPECT_EQ(overlay.GetRect(), CRect(50, 140, 250, 198)) << "the default box";
    EXPECT_EQ(overlay.GetOpacity(), 255);
    Pump();
    // The box's edge pixel is 0xFFE6E6E6, and just inside it the fill is 0xFFFEFEFE.
    EXPECT_TRUE(Near(LatestFrame(display, hwnd).Color(50, 140), 0xFFE6E6E6));
    EXPECT_TRUE(Near(LatestFrame(display, hwnd).Color(52, 142), 0xFFFEFEFE));

    display->AdvanceTime(2990);
    EXPECT_EQ(overlay.GetOpacity(), 255) << "held";
    // 10 ms completes the 3000 ms hold. Three fade steps of 50 ms then take 10 each: 255 - 30 =
    // 225.
    display->AdvanceTime(10 + 50 * 3);
    EXPECT_EQ(overlay.GetOpacity(), 225) << "three fade steps of 10";
    // 21 more steps leave 225 - 210 = 15, which is below 20, so the opacity drops straight to 0.
    display->AdvanceTime(50 * 21);
    EXPECT_EQ(overlay.GetOpacity(), 0) << "below 20 it is gone";
    EXPECT_EQ(display->NextWakeUp(), LumoUI::VirtualClock::kNever) << "its timers are gone too";
    Pump();
    // With the box gone, that pixel shows the background again instead of the box fill.
    EXPECT_TRUE(Near(LatestFrame(display, hwnd).Color(52, 142), 0xFE090D13));
}

TEST_F(PaintPassTest, ProgressClimbsByTwoEveryTenMillisecondsJumpsSmallStepsAndFadesAtTheEnd) {
    TestDialog dlg;
    dlg.Open();
    const LumoUI::MessageOverlay& overlay = dlg.GetPaintManager().GetMessageOverlay();
    dlg.SetProgress(40, L"Downloading", CRect());
    EXPECT_EQ(overlay.GetRect(), CRect(0, 140, 300, 198)) << "the full width by default";
    EXPECT_EQ(overlay.GetProgress(), 0);
    // 100 ms is 10 ticks of 2, giving 20. The next 200 ms would reach 60 but stops at the target
    // 40.
    display->AdvanceTime(100);
    EXPECT_EQ(overlay.GetProgress(), 20);
    display->AdvanceTime(200);
    EXPECT_EQ(overlay.GetProgress(), 40) << "stops at the target";
    EXPECT_EQ(display->NextWakeUp(), LumoUI::VirtualClock::kNever) << "and waits without a timer";
    dlg.SetProgress(45, L"Downloading", CRect());
    EXPECT_EQ(overlay.GetProgress(), 45) << "less than 6 above: at once";
    dlg.SetProgress(100, L"Done", CRect());
    // From 45, 28 ticks of 10 ms add 56. That would pass 100, so the value stops at 100.
    display->AdvanceTime(280);
    EXPECT_EQ(overlay.GetProgress(), 100);
    EXPECT_EQ(overlay.GetOpacity(), 255);
    // After reaching 100 the fade starts with no hold. 25 steps of 50 ms take 250 off 255, leaving
    // 5, below 20, so the opacity is 0.
    display->AdvanceTime(50 * 25);
    EXPECT_EQ(overlay.GetOpacity(), 0) << "faded after reaching 100";
    dlg.SetProgress(100, L"Again", CRect());
    EXPECT_EQ(overlay.GetOpacity(), 255) << "a faded run starts anew";
}

TEST_F(PaintPassTest, TheCaretBlinksWhileItsOwnerHasTheFocusAndTheWindowIsShown) {
    TestDialog dlg;
    Probe* edit = nullptr;
    dlg.build = [&](TestDialog& d) { edit = d.Add(1, CRect(10, 10, 200, 60)); };
    const HWND hwnd = dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    ::SetFocus(hwnd);
    dlg.SetFocusControl(edit);
    // A 2 x 16 caret placed at (20, 20) covers x 20 to 21 and y 20 to 35, so (21, 30) lies on it.
    pm.CreateCaret(2, 16);
    pm.SetCaretPos(edit, 20, 20);
    pm.ShowCaret(1);
    EXPECT_EQ(pm.GetCurrentCaretObject(), edit);
    Pump();
    EXPECT_TRUE(Near(LatestFrame(display, hwnd).Color(21, 30), 0xFEFFFFFF)) << "shown at once";
    display->AdvanceTime(::GetCaretBlinkTime());
    // While blinked off, the pixel shows the probe's own fill colour.
    EXPECT_EQ(LatestFrame(display, hwnd).Color(21, 30), edit->color) << "blinked off";
    display->AdvanceTime(::GetCaretBlinkTime());
    EXPECT_TRUE(Near(LatestFrame(display, hwnd).Color(21, 30), 0xFEFFFFFF)) << "and on";

    dlg.SetFocusControl(nullptr);
    pm.Invalidate();
    Pump();
    EXPECT_FALSE(pm.GetCaret().IsShown()) << "no focus: the blinking stops";
    EXPECT_EQ(LatestFrame(display, hwnd).Color(21, 30), edit->color);

    // A hidden window is not painted: the blink itself stops, and nothing wakes the window.
    dlg.SetFocusControl(edit);
    pm.ShowCaret(1);
    display->AdvanceTime(::GetCaretBlinkTime());
    EXPECT_TRUE(pm.GetCaret().IsShown());
    dlg.ShowWindow(SW_HIDE);
    display->AdvanceTime(::GetCaretBlinkTime());
    EXPECT_FALSE(pm.GetCaret().IsShown());
    EXPECT_EQ(display->NextWakeUp(), LumoUI::VirtualClock::kNever);
}

TEST_F(PaintPassTest, APaintSoonerThanThePauseAfterTheLastOneWaitsForIt) {
    TestDialog dlg;
    const HWND hwnd = dlg.Open();
    LumoUI::PaintManager& pm = dlg.GetPaintManager();
    // Virtual time starts with no pause, so the earlier tests paint on every pump.
    EXPECT_EQ(pm.GetRepaintPause(), 0u) << "none on virtual time";
    pm.SetRepaintPause(LumoUI::PaintManager::kRepaintPauseMs);
    const int before = display->FrameCount(hwnd);
    pm.Invalidate();
    Pump();
    EXPECT_EQ(display->FrameCount(hwnd), before) << "held back";
    // A second, smaller request arrives while the first is still held back.
    pm.InvalidateRect(CRect(5, 5, 10, 10), FALSE);
    display->AdvanceTime(10);
    EXPECT_EQ(display->FrameCount(hwnd), before);
    // 20 ms after the requests the pause has run out, and a single pass serves both.
    display->AdvanceTime(10);
    EXPECT_EQ(display->FrameCount(hwnd), before + 1) << "one pass for both requests";
    HeadlessFrame frame;
    ASSERT_TRUE(display->GetFrame(hwnd, 0, &frame));
    // The painted area is the union of the two requests. The whole-window invalidate already
    // covers the small rectangle, so the union is the full 300 x 200.
    EXPECT_EQ(frame.update, CRect(0, 0, 300, 200));
}

}  // namespace
}  // namespace coretest
