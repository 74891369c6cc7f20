/*
 * Tests a single measured line of text. Caret stops rise from zero to the line's width, and a
 * horizontal point maps to its nearest stop. Positions past either end clamp, and an empty text or
 * a default font still gives usable sizes. The drawing test renders through a DeviceContext
 * wrapped around a Bitmap, using a clip edge taken from the measured caret, then counts lit pixels
 * on each side of that edge, so measuring and drawing have to agree.
 */
#include "lumoui/gfx/text_line.h"

#include <gtest/gtest.h>

#include "lumoui/gfx/bitmap.h"

namespace {

using LumoUI::Font;
using LumoUI::TextLine;

TEST(TextLineTest, CaretPositionsRiseAndPointsFindTheNearestOne) {
    const TextLine line(Font(L"DejaVu Sans", 14.0f), L"Wide i\u00eaj\u4e2d\U0001F600");
    // The text has ten characters, including the accented, CJK and emoji ones, and Length is
    // expected to give ten places, one per character.
    ASSERT_EQ(line.Length(), 10);
    EXPECT_EQ(line.CaretX(0), 0.0);
    for (int i = 0; i < line.Length(); ++i) {
        // A strictly rising caret for every i means no character, wide or narrow, measures zero
        // width, so the two IndexAtX probes 0.4 apart cannot meet.
        EXPECT_LT(line.CaretX(i), line.CaretX(i + 1)) << i;
        // A point just right of a stop finds it; one just left of the next stop finds that.
        EXPECT_EQ(line.IndexAtX(line.CaretX(i) + 0.4), i);
        EXPECT_EQ(line.IndexAtX(line.CaretX(i + 1) - 0.4), i + 1);
    }
    EXPECT_EQ(line.Width(), line.CaretX(line.Length()));
    EXPECT_EQ(line.IndexAtX(-50), 0);
    EXPECT_EQ(line.IndexAtX(line.Width() + 50), line.Length());
    // 99 is far past Length 10, and CaretX clamps to the line's end instead of failing.
    EXPECT_EQ(line.CaretX(99), line.Width()) << "clamped";
    // The line is at least as tall as its 14-point size.
    EXPECT_GE(line.Height(), 14);
}

TEST(TextLineTest, EmptyTextsAndMissingFontsStillHaveAPlace) {
    const TextLine empty(Font(L"DejaVu Sans", 14.0f), L"");
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.Width(), 0.0);
    EXPECT_GE(empty.Height(), 14) << "a caret in an empty field has a height";
    const TextLine none(Font(), L"abc");
    EXPECT_EQ(none.Length(), 3);
    EXPECT_EQ(none.Width(), 0.0);
    LumoUI::Bitmap bitmap(20, 20);
    LumoUI::DeviceContext dc(bitmap);
    none.Draw(dc, 0, 0, RGB(255, 255, 255), bitmap.Bounds());  // nothing, and no crash
    // The test expects a pixel the failed draw never touched to read 0.
    EXPECT_EQ(bitmap.GetPixel(5, 5), 0u);
}

TEST(TextLineTest, DrawsWhereItMeasuredAndOnlyInsideTheClip) {
    const Font font(L"DejaVu Sans", 20.0f);
    const TextLine line(font, L"MM");
    LumoUI::Bitmap bitmap(80, 40);
    // An opaque black background means a pixel counts as lit only when its low byte, masked with
    // 0xFF below, rises above 0x40.
    bitmap.Clear(0xFF000000);
    LumoUI::DeviceContext dc(bitmap);
    const CRect clip(0, 0, static_cast<int>(line.CaretX(1)), 40);  // the first M only
    line.Draw(dc, 0, 5, RGB(255, 255, 255), clip);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool lit = (bitmap.GetPixel(x, y) & 0xFF) > 0x40;
            (x < clip.right ? inside : outside) += lit ? 1 : 0;
        }
    }
    // More than 20 lit pixels left of the edge show the first M really was drawn where it was
    // measured.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

}  // namespace
