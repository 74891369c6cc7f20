// Bitmaps drawn for a display scale: logical coordinates outside, device pixels inside, and
// image files taken from their double-density variants.
#include <gtest/gtest.h>

#include <string>

#include "lumoui/base/debug_log.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/image_variants.h"
#include "pixel_probe.h"
#include "support/temp_folder.h"

namespace LumoUI {
namespace {

// The device pixels of `bitmap` whose alpha is above half.
int InkedPixels(const Bitmap& bitmap) {
    int count = 0;
    for (int y = 0; y < bitmap.PixelHeight(); ++y) {
        for (int x = 0; x < bitmap.PixelWidth(); ++x) {
            count += AlphaOf(bitmap.GetDevicePixel(x, y)) > 128 ? 1 : 0;
        }
    }
    return count;
}

TEST(ScaledBitmapTest, LogicalRectanglesCoverTheirDevicePixelsAndTile) {
    Bitmap bitmap(10, 4, 1.5);
    ASSERT_FALSE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.Size(), CSize(10, 4));
    EXPECT_EQ(CSize(bitmap.PixelWidth(), bitmap.PixelHeight()), CSize(15, 6));
    EXPECT_EQ(bitmap.View().width, 15);
    // Neighbouring fills meet without a gap or an overlap at a half device pixel.
    bitmap.Fill(CRect(0, 0, 3, 4), 0xFFFF0000);
    bitmap.Fill(CRect(3, 0, 10, 4), 0xFF0000FF);
    EXPECT_EQ(bitmap.GetDevicePixel(4, 0), 0xFFFF0000u);
    EXPECT_EQ(bitmap.GetDevicePixel(5, 0), 0xFF0000FFu);
    EXPECT_EQ(bitmap.GetPixel(2, 1), 0xFFFF0000u);
    EXPECT_EQ(bitmap.GetPixel(3, 1), 0xFF0000FFu);

    // Copies at one scale move device pixels unchanged; at another they are resampled.
    Bitmap copy(10, 4, 1.5);
    copy.CopyFrom(bitmap, CRect(0, 0, 10, 4), CPoint(0, 0));
    EXPECT_TRUE(gfx_test::SamePixels(copy, bitmap));
    Bitmap clone = bitmap.Clone();
    EXPECT_EQ(clone.Scale(), 1.5);
    EXPECT_TRUE(gfx_test::SamePixels(clone, bitmap));
    Bitmap single(10, 4, 1.0);
    single.CopyFrom(bitmap, CRect(0, 0, 10, 4), CPoint(0, 0));
    EXPECT_EQ(single.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(single.GetPixel(9, 3), 0xFF0000FFu);
}

TEST(ScaledBitmapTest, LinesAndTextAreDrawnWithTheDevicePixels) {
    const Font font(gfx_test::DejaVuSans(), 14);
    int inked[2] = {};
    CRect ink[2];
    const double scales[] = {1.0, 2.0};
    for (int i = 0; i < 2; ++i) {
        Bitmap bitmap(120, 30, scales[i]);
        Graphics g(bitmap);
        g.DrawString(L"Sharp text", font, RectF(0, 0, 120, 30), StringFormat(), 0xFFFFFFFF);
        inked[i] = InkedPixels(bitmap);
        ink[i] = gfx_test::InkBounds(bitmap, 128);
    }
    // Four times the pixels, the same place in logical pixels: drawn at the scale, not
    // blown up from a small bitmap (which would ink exactly four times as many).
    EXPECT_GT(inked[1], inked[0] * 3);
    EXPECT_NE(inked[1], inked[0] * 4);
    EXPECT_LE(std::abs(ink[1].left - ink[0].left), 1);
    EXPECT_LE(std::abs(ink[1].right - ink[0].right), 1);
}

TEST(ScaledBitmapTest, VariantPathsInsertTheSuffixBeforeTheExtension) {
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"btn.png", L"btn@2x.png"},
                 {L"/skin/icon/tab_home.png", L"/skin/icon/tab_home@2x.png"},
                 {L"/skin/v1.0/picture", L"/skin/v1.0/picture@2x"},
                 {L"/skin/.hidden", L"/skin/.hidden@2x"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ImageVariantPath(c.in), c.out) << WideToUtf8(c.in);
    }
}

TEST(ScaledBitmapTest, ImagesComeFromTheirVariantAboveOneOrFallBackWithALogLine) {
    TempFolder folder;
    Bitmap one(4, 2, 1.0);
    one.Clear(0xFFFF0000);
    Bitmap two(8, 4, 1.0);
    two.Clear(0xFF0000FF);
    ASSERT_TRUE(one.SavePng(Utf8ToWide(folder / "both.png")));
    ASSERT_TRUE(two.SavePng(Utf8ToWide(folder / "both@2x.png")));
    ASSERT_TRUE(one.SavePng(Utf8ToWide(folder / "single.png")));
    std::vector<std::string> lines;
    SetDebugLogHandler([&lines](const std::string& line) { lines.push_back(line); });
    ClearImageFallbacks();

    const auto plain = LoadImageForScale(Utf8ToWide(folder / "both.png"), 1.0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetActiveBitmap().Scale(), 1.0);
    EXPECT_EQ(plain->GetActiveBitmap().GetPixel(0, 0), 0xFFFF0000u);
    for (const double scale : {1.5, 2.0}) {
        const auto dense = LoadImageForScale(Utf8ToWide(folder / "both.png"), scale);
        ASSERT_NE(dense, nullptr);
        EXPECT_EQ(dense->GetWidth(), 4);
        EXPECT_EQ(dense->GetHeight(), 2);
        EXPECT_EQ(dense->GetActiveBitmap().Scale(), 2.0);
        EXPECT_EQ(dense->GetActiveBitmap().GetPixel(1, 1), 0xFF0000FFu);
    }
    EXPECT_TRUE(ImageFallbacks().empty());
    EXPECT_TRUE(lines.empty());

    const auto fallback = LoadImageForScale(Utf8ToWide(folder / "single.png"), 2.0);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetWidth(), 4);
    EXPECT_EQ(fallback->GetActiveBitmap().Scale(), 1.0);
    ASSERT_EQ(ImageFallbacks().size(), 1u);
    EXPECT_EQ(WideToUtf8(ImageFallbacks()[0]), folder / "single.png");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("single.png"), std::string::npos);
    // Drawn on a scaled bitmap it covers the same logical pixels.
    Bitmap target(4, 2, 2.0);
    Graphics g(target);
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    g.DrawImage(fallback.get(), 0, 0);
    EXPECT_EQ(target.GetPixel(1, 1), 0xFFFF0000u);

    EXPECT_EQ(LoadImageForScale(Utf8ToWide(folder / "missing.png"), 2.0), nullptr);
    SetDebugLogHandler(nullptr);
    ClearImageFallbacks();
}

}  // namespace
}  // namespace LumoUI
