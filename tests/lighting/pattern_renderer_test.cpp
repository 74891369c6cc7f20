// The visualizer's patterns and their HSV conversion, against pixels worked out by hand from
// the pattern formulas.
#include "lighting/pattern_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "lighting/hsv_colour.h"

namespace {

// Brightness 100 draws with c = int(100 x 2.55) = 254; 50 with 127.
constexpr int kFull = 100;

std::unique_ptr<SpectrumImage> Render(int mode, int brightness, float phase) {
    auto image = std::make_unique<SpectrumImage>();
    image->pixels.fill(0x123456);
    RenderPattern(mode, brightness, phase, *image);
    return image;
}

TEST(HsvColourTest, SixSectors) {
    struct Case {
        int h, s, v;
        COLORREF expected;
    };
    const Case cases[] = {
        {0, 255, 255, RGB(255, 0, 0)},      // sector 0: (v, t, p)
        {30, 255, 255, RGB(255, 127, 0)},   // t = 255 x 7710 / 15360
        {60, 255, 255, RGB(255, 255, 0)},   // sector 1: (q, v, p), q at its start
        {90, 255, 255, RGB(127, 255, 0)},   // q = 255 x 7710 / 15360
        {120, 255, 255, RGB(0, 255, 0)},    // sector 2: (p, v, t)
        {200, 255, 255, RGB(0, 170, 255)},  // sector 3: (p, q, v), q = 255 x 10260 / 15360
        {240, 255, 255, RGB(0, 0, 255)},    // sector 4: (t, p, v)
        {330, 255, 255, RGB(255, 0, 127)},  // sector 5: (v, p, q)
        {0, 128, 200, RGB(200, 100, 100)},  // p = v (256 - s) / 256
        {77, 0, 90, RGB(90, 90, 90)},       // no saturation: grey
        {-30, 255, 255, RGB(255, 0, 127)},  // hues are taken modulo 360
        {390, 255, 255, RGB(255, 127, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HsvColour(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
    }
}

TEST(PatternRendererTest, PlainColoursAndGradients) {
    // Each byte of the colour times c / 256; everything else black.
    EXPECT_EQ(Render(0, kFull, 0)->At(9, 9), 0u);
    EXPECT_EQ(Render(1, kFull, 0)->At(0, 63), RGB(253, 253, 253));
    EXPECT_EQ(Render(3, kFull, 0)->At(255, 0), RGB(253, 63, 0));
    EXPECT_EQ(Render(8, 50, 0)->At(40, 40), RGB(31, 0, 126));
    EXPECT_EQ(Render(2, 250, 0)->At(1, 1), RGB(253, 0, 0));  // brightness held to 100
    EXPECT_EQ(Render(21, kFull, 0)->At(5, 5), 0u);           // unknown modes draw black
    EXPECT_EQ(Render(-1, kFull, 0)->At(5, 5), 0u);

    // Green, yellow, red from the bottom up: row j takes entry int(3 - 3 j / 63).
    const auto gradient = Render(9, kFull, 0);
    EXPECT_EQ(gradient->At(100, 63), RGB(0, 253, 0));
    EXPECT_EQ(gradient->At(100, 43), RGB(0, 253, 0));
    EXPECT_EQ(gradient->At(100, 42), RGB(253, 253, 0));
    EXPECT_EQ(gradient->At(100, 22), RGB(253, 253, 0));
    EXPECT_EQ(gradient->At(100, 21), RGB(253, 0, 0));
    EXPECT_EQ(gradient->At(100, 1), RGB(253, 0, 0));
    EXPECT_EQ(gradient->At(100, 0), RGB(253, 0, 0));  // above the formula's rows
    // Six entries: magenta at the bottom, red at the top.
    const auto six = Render(14, kFull, 0);
    EXPECT_EQ(six->At(0, 63), RGB(253, 0, 253));
    EXPECT_EQ(six->At(0, 1), RGB(253, 0, 0));
}

TEST(PatternRendererTest, RainbowByColumnFollowsThePhase) {
    struct Case {
        int column;
        float phase;
        COLORREF expected;
    };
    const Case cases[] = {
        {0, 0, RGB(126, 15, 235)},  {17, 0, RGB(174, 0, 201)},  {100, 0, RGB(205, 170, 0)},
        {17, 45, RGB(80, 45, 250)}, {0, 100, RGB(0, 206, 168)},  // a negative angle
    };
    for (const Case& c : cases) {
        const auto image = Render(15, kFull, c.phase);
        EXPECT_EQ(image->At(c.column, 0), c.expected) << c.column << " at " << c.phase;
        EXPECT_EQ(image->At(c.column, 63), c.expected);
    }
    EXPECT_EQ(Render(15, 50, 0)->At(100, 30), RGB(102, 85, 0));
    // Mode 20 is the colour of column 1 everywhere.
    const auto single = Render(20, kFull, 200);
    EXPECT_EQ(single->At(0, 0), RGB(164, 210, 1));
    EXPECT_EQ(single->At(255, 63), RGB(164, 210, 1));
}

TEST(PatternRendererTest, HuePatterns) {
    // Mode 16: hue 256 - column + phase.
    EXPECT_EQ(Render(16, kFull, 0)->At(256 - 120, 5), HsvColour(120, 255, 254));
    EXPECT_EQ(Render(16, kFull, 10)->At(255, 5), HsvColour(11, 255, 254));
    // Mode 19: the phase's hue everywhere.
    EXPECT_EQ(Render(19, kFull, 240.7f)->At(3, 3), RGB(0, 0, 254));
}

TEST(PatternRendererTest, ColourWheels) {
    // Around (128, 32): straight right of the centre is hue 180, left 0 (360.0000015 with
    // the formula's factor), above 89 (89.9999992, cut to an integer).
    const auto wheel = Render(17, kFull, 0);
    EXPECT_EQ(wheel->At(138, 32), RGB(0, 254, 254));
    EXPECT_EQ(wheel->At(118, 32), RGB(254, 0, 0));
    EXPECT_EQ(wheel->At(128, 0), RGB(131, 254, 0));
    EXPECT_EQ(wheel->At(128, 63), HsvColour(270, 255, 254));
    // The phase turns the wheel.
    EXPECT_EQ(Render(17, kFull, 30.5f)->At(138, 32), RGB(0, 127, 254));
    // Phases beyond a turn, and below 0, give the hue of int(angle + phase).
    EXPECT_EQ(Render(17, kFull, 400.5f)->At(138, 32), Render(17, kFull, 40.5f)->At(138, 32));
    EXPECT_EQ(Render(17, kFull, -10.5f)->At(138, 32), HsvColour(169, 255, 254));
    EXPECT_EQ(Render(17, kFull, -10.5f)->At(118, 32), HsvColour(-10, 255, 254));
    // Mode 18 turns around the bottom edge's middle, (128, 64).
    const auto low = Render(18, kFull, 0);
    EXPECT_EQ(low->At(128, 0), RGB(131, 254, 0));
    EXPECT_EQ(low->At(0, 63), HsvColour(0, 255, 254));
}

}  // namespace
