/*
 * Tests the HDC drawing context over Bitmap targets: plain copies, constant-alpha blending,
 * stretching, fills, pixel reads, clipping, a moved viewport origin, saved states and text. Each
 * test draws through HDC objects, then reads the bitmaps directly, using AllPixels for whole
 * rectangles and InkBounds for where text landed. Clip and origin are context state, so the order
 * of IntersectClipRect, SaveDC, OffsetViewportOrg and RestoreDC decides what later calls see.
 */
#include "lumoui/gfx/device_context.h"

#include <gtest/gtest.h>

#include "lumoui/gfx/graphics.h"
#include "pixel_probe.h"

namespace LumoUI {
namespace {

using gfx_test::AllPixels;
using gfx_test::InkBounds;

TEST(DeviceContextTest, BitBltCopiesPixelsAsTheyAreWithinTheClip) {
    Bitmap cache(10, 10);
    cache.Clear(0x80FF0000);  // translucent pixels are copied, not blended
    Bitmap back(30, 30);
    back.Clear(0xFF00FF00);
    HDC cacheDc(cache);
    HDC backDc(back);
    // The 10 by 10 copy lands on x and y 5 to 14, so (15, 15) keeps the green background.
    EXPECT_TRUE(backDc.BitBlt(5, 5, 10, 10, cacheDc, 0, 0));
    EXPECT_TRUE(AllPixels(back, CRect(5, 5, 15, 15), 0x80FF0000));
    EXPECT_EQ(back.GetPixel(15, 15), 0xFF00FF00u);

    backDc.IntersectClipRect(CRect(20, 20, 30, 30));
    // The copy spans 15 to 24 but the clip starts at 20, so only 20 to 24 change and (17, 17)
    // stays green.
    backDc.BitBlt(15, 15, 10, 10, cacheDc, 0, 0);
    EXPECT_TRUE(AllPixels(back, CRect(20, 20, 25, 25), 0x80FF0000));
    EXPECT_EQ(back.GetPixel(17, 17), 0xFF00FF00u);

    // A default-constructed HDC has no bitmap, so copying from or into one returns false.
    EXPECT_FALSE(backDc.BitBlt(0, 0, 5, 5, HDC(), 0, 0));
    EXPECT_FALSE(HDC().BitBlt(0, 0, 5, 5, cacheDc, 0, 0));
}

TEST(DeviceContextTest, CopyOutOfTheBackBufferIntoACache) {
    Bitmap back(20, 20);
    back.Fill(CRect(8, 8, 12, 12), 0xFF123456);
    Bitmap cache(4, 4);
    HDC cacheDc(cache);
    cacheDc.BitBlt(0, 0, 4, 4, HDC(back), 8, 8);
    EXPECT_TRUE(AllPixels(cache, cache.Bounds(), 0xFF123456));
}

TEST(DeviceContextTest, AlphaBlendWithEightyPercentTransparencyGivesAlpha51) {
    Bitmap fill(8, 8);
    fill.Clear(0xFFFFFFFF);
    Bitmap target(8, 8);
    HDC dc(target);
    BLENDFUNCTION blend;
    // 255 * 20 / 100 is 51 in integer arithmetic, or 0x33. That value becomes the alpha of every
    // target pixel while the colour stays white.
    blend.SourceConstantAlpha = 255 * (100 - 80) / 100;
    // Row by row, as a transparency transition draws.
    for (int y = 0; y < 8; ++y) {
        EXPECT_TRUE(dc.AlphaBlend(0, y, 8, 1, HDC(fill), 0, y, 8, 1, blend));
    }
    EXPECT_TRUE(AllPixels(target, target.Bounds(), 0x33FFFFFF));
}

TEST(DeviceContextTest, StretchBltAndOpaqueFills) {
    Bitmap source(1, 2);
    source.SetPixel(0, 0, 0xFFFF0000);
    source.SetPixel(0, 1, 0xFF0000FF);
    Bitmap target(4, 4);
    HDC dc(target);
    // The single source column stretches over all four columns, and each source row covers two
    // target rows.
    EXPECT_TRUE(dc.StretchBlt(0, 0, 4, 4, HDC(source), 0, 0, 1, 2));
    EXPECT_TRUE(AllPixels(target, CRect(0, 0, 4, 2), 0xFFFF0000));
    EXPECT_TRUE(AllPixels(target, CRect(0, 2, 4, 4), 0xFF0000FF));

    // This overload takes x, y, width and height, so it fills (1, 1) to (3, 3). The stored pixel
    // is opaque ARGB 0xFF0A141E, while GetPixel hands back the RGB value.
    dc.FillSolidRect(1, 1, 2, 2, RGB(10, 20, 30));
    EXPECT_TRUE(AllPixels(target, CRect(1, 1, 3, 3), 0xFF0A141E));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(4, 0), CLR_INVALID);
    dc.SelectClipRect(CRect(0, 0, 1, 1));
    EXPECT_EQ(dc.GetPixel(2, 2), CLR_INVALID);
}

// A scrolled container draws its children at their content coordinates through a moved
// origin: every way of drawing lands on the same pixels, and the clip stays where it was set.
TEST(DeviceContextTest, TheViewportOriginMovesEveryKindOfDrawing) {
    Bitmap cache(4, 4);
    cache.Clear(0xFFFF0000);
    Bitmap back(40, 40);
    HDC dc(back);
    dc.IntersectClipRect(CRect(0, 0, 30, 30));
    const int level = dc.SaveDC();
    // OffsetViewportOrg returns the previous origin. After the offset of -10, -100, a logical
    // point maps to a device pixel by adding the offset.
    EXPECT_EQ(dc.OffsetViewportOrg(-10, -100), CPoint(0, 0));
    EXPECT_EQ(dc.GetClipRect(), CRect(10, 100, 40, 130)) << "the clip, seen from the origin";

    HDC cacheDc(cache);
    // Logical (12, 102) lands on pixel (2, 2). The fill and Graphics below use the same mapping:
    // (20, 110) is (10, 10) and (30, 120) is (20, 20).
    dc.BitBlt(12, 102, 4, 4, cacheDc, 0, 0);
    EXPECT_TRUE(AllPixels(back, CRect(2, 2, 6, 6), 0xFFFF0000));
    dc.FillSolidRect(CRect(20, 110, 24, 114), RGB(0, 0, 255));
    EXPECT_TRUE(AllPixels(back, CRect(10, 10, 14, 14), 0xFF0000FF));
    EXPECT_EQ(dc.GetPixel(20, 110), RGB(0, 0, 255));
    Graphics(dc).FillRectangle(Color(0xFF00FF00), CRect(30, 120, 34, 124));
    EXPECT_TRUE(AllPixels(back, CRect(20, 20, 24, 24), 0xFF00FF00));
    // Reading out of the moved context, as a cache takes what lies beneath it.
    cacheDc.BitBlt(0, 0, 4, 4, dc, 30, 120);
    EXPECT_TRUE(AllPixels(cache, cache.Bounds(), 0xFF00FF00));
    // The clip still ends at pixel 30.
    dc.FillSolidRect(CRect(35, 125, 50, 140), RGB(255, 255, 255));
    EXPECT_TRUE(AllPixels(back, CRect(25, 25, 30, 30), 0xFFFFFFFF));
    EXPECT_EQ(back.GetPixel(30, 30), 0u);

    // RestoreDC brings the origin back to 0, 0, and the clip set before SaveDC is again seen in
    // device terms.
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetClipRect(), CRect(0, 0, 30, 30));
}

TEST(DeviceContextTest, SaveAndRestoreBringBackClipAndTextSettings) {
    Bitmap target(10, 10);
    HDC dc(target);
    const int level = dc.SaveDC();
    dc.IntersectClipRect(CRect(0, 0, 2, 2));
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SelectFont(Font(L"Sans", 9));
    EXPECT_TRUE(dc.RestoreDC(level));
    // The clip and font set after SaveDC are gone. SetTextColor returns the previous colour, which
    // is black again.
    EXPECT_FALSE(dc.GetClipRect());
    EXPECT_FALSE(dc.GetFont());
    EXPECT_EQ(dc.SetTextColor(0), RGB(0, 0, 0));
    // The first restore used up the level, so a second restore to it fails.
    EXPECT_FALSE(dc.RestoreDC(level));
}

TEST(DeviceContextTest, DrawTextCentresASingleLineAndMeasuresWithCalcRect) {
    Bitmap target(200, 40);
    HDC dc(target);
    dc.SelectFont(Font(gfx_test::DejaVuSans(), 14));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    CRect rect(10, 0, 190, 40);
    EXPECT_GT(dc.DrawText(L"HIH", rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    const CRect ink = InkBounds(target);
    // Centred means the ink's gaps to the left and right edges of the rect differ by at most one
    // pixel.
    EXPECT_NEAR(ink.left - rect.left, rect.right - ink.right, 1);
    // In the text colour where the glyphs cover whole pixels.
    int covered = 0;
    for (int y = ink.top; y < ink.bottom; ++y) {
        for (int x = ink.left; x < ink.right; ++x) {
            const ARGB pixel = target.GetPixel(x, y);
            if (AlphaOf(pixel) == 255) {
                EXPECT_EQ(pixel, 0xFFFFFFFFu);
                ++covered;
            }
        }
    }
    EXPECT_GT(covered, 20);

    CRect measured(0, 0, 0, 0);
    // With DT_CALCRECT the rect is sized to the text and its height equals the returned value,
    // while the width comes within 4 pixels of the drawn ink.
    const int height = dc.DrawText(L"HIH", measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.Height(), height);
    EXPECT_NEAR(measured.Width(), ink.Width(), 4);
}

TEST(DeviceContextTest, DrawTextOpaqueModeFillsTheTextBackground) {
    Bitmap target(100, 30);
    HDC dc(target);
    dc.SelectFont(Font(gfx_test::DejaVuSans(), 14));
    dc.SetBkColor(RGB(0, 0, 255));
    dc.DrawText(L"Edit", CRect(0, 0, 100, 30), DT_SINGLELINE);
    // Without SetBkMode the background colour is filled behind the text, but not over the whole
    // rect: the far corner keeps its zero pixel.
    EXPECT_EQ(target.GetPixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(target.GetPixel(99, 29), 0u);
}

TEST(DeviceContextTest, DrawTextShowsAmpersandsAndEllipsizes) {
    const Font font(gfx_test::DejaVuSans(), 14);
    auto render = [&](const CString& text, const CRect& rect, unsigned format) {
        Bitmap target(200, 30);
        HDC dc(target);
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.DrawText(text, rect, format);
        return target;
    };
    const CRect wide(0, 0, 200, 30);
    // The ampersand is drawn as a character, so R&D inks wider than RD.
    EXPECT_GT(InkBounds(render(L"R&D", wide, DT_SINGLELINE)).Width(),
              InkBounds(render(L"RD", wide, DT_SINGLELINE)).Width());

    const CString longText = L"a long edit text that does not fit";
    const CRect narrow(0, 0, 80, 30);
    const Bitmap cut = render(longText, narrow, DT_SINGLELINE);
    const Bitmap ellipsis = render(longText, narrow, DT_SINGLELINE | DT_WORD_ELLIPSIS);
    // The ellipsized text stays inside the 80-pixel rect and differs from the plainly cut text.
    EXPECT_LE(InkBounds(ellipsis).right, 80);
    EXPECT_FALSE(gfx_test::SamePixels(cut, ellipsis));
}

}  // namespace
}  // namespace LumoUI
