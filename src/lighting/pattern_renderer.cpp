#include "lighting/pattern_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "lighting/hsv_colour.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kOrange = 0x0040FF;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kViolet = 0xFF0040;
constexpr COLORREF kMagenta = 0xFF00FF;

constexpr int kWidth = SpectrumImage::kWidth;
constexpr int kHeight = SpectrumImage::kHeight;

// Each byte of the colour times c / 256.
COLORREF Scaled(COLORREF colour, int c) {
    return RGB(GetRValue(colour) * c / 256, GetGValue(colour) * c / 256,
               GetBValue(colour) * c / 256);
}

// The wave pattern's three sine levels, int((sin(angle) + 1) x 127) for red, green (a third of a
// turn behind) and blue (a third ahead), for each whole-degree angle from -359 to 359.
struct WaveLevels {
    static constexpr int kOffset = 359;
    WaveLevels() {
        for (int degrees = -kOffset; degrees <= kOffset; ++degrees) {
            const double angle = degrees / 360.0 * 2 * 3.14;
            const auto level = [](double a) { return static_cast<int>((std::sin(a) + 1) * 127); };
            levels[degrees + kOffset] = {level(angle), level(angle - 2.0933335),
                                         level(angle + 2.0933335)};
        }
    }
    std::array<std::array<int, 3>, 2 * kOffset + 1> levels;
};

// The wave pattern's colour of one column.
COLORREF WaveColour(int column, float phase, int c) {
    static const WaveLevels wave;
    const int degrees = static_cast<int>(column * 1.4117647 - phase) % 360;
    const std::array<int, 3>& level = wave.levels[degrees + WaveLevels::kOffset];
    return RGB(c * level[0] / 256, c * level[1] / 256, c * level[2] / 256);
}

void Fill(SpectrumImage& image, COLORREF colour) {
    image.pixels.fill(colour);
}

// Every row takes the colour of its column.
void FillByColumn(SpectrumImage& image, const std::array<COLORREF, kWidth>& columns) {
    for (int row = 0; row < kHeight; ++row) {
        std::copy(columns.begin(), columns.end(), image.pixels.begin() + row * kWidth);
    }
}

// Row j takes entry int(n - n * j / 63) of the list: the last entry at the top, the first at
// the bottom row. Row 0 lies above the formula's range and takes the last entry too.
void FillGradient(SpectrumImage& image, std::initializer_list<COLORREF> list, int c) {
    const std::vector<COLORREF> colours(list);
    const int n = static_cast<int>(colours.size());
    for (int row = 0; row < kHeight; ++row) {
        const int entry = std::clamp(static_cast<int>(n - n * row / 63.0), 0, n - 1);
        const COLORREF colour = Scaled(colours[entry], c);
        std::fill_n(image.pixels.begin() + row * kWidth, kWidth, colour);
    }
}

// The angle part of the colour wheel's hue around (128, centreRow), which does not move.
using AngleTable = std::array<short, kWidth * kHeight>;

AngleTable MakeAngles(int centreRow) {
    AngleTable angles{};
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            const double degrees = std::atan2(row - centreRow, column - 128) * 57.29578 + 180;
            angles[row * kWidth + column] = static_cast<short>(static_cast<int>(degrees) % 360);
        }
    }
    return angles;
}

void FillWheel(SpectrumImage& image, const AngleTable& angles, float phase, int c) {
    if (phase < 0.0f) {
        // Rare (the visualizer keeps its phase from 0 to 360): the hue taken pixel by pixel.
        for (size_t i = 0; i < angles.size(); ++i) {
            image.pixels[i] = HsvColour(static_cast<int>(angles[i] + phase), 255, c);
        }
        return;
    }
    // With an angle a from 0 to 359 and a phase of 0 or more, int(a + phase) is
    // a + int(phase): every pixel's colour comes from a table of two turns.
    std::array<COLORREF, 720> hues;
    for (int hue = 0; hue < 360; ++hue) {
        hues[hue] = hues[hue + 360] = HsvColour(hue, 255, c);
    }
    const int turn = static_cast<int>(phase) % 360;
    for (size_t i = 0; i < angles.size(); ++i) {
        image.pixels[i] = hues[angles[i] + turn];
    }
}

}  // namespace

bool PatternMoves(int mode) {
    return mode >= 15 && mode <= 20;
}

void RenderPattern(int mode, int brightness, float phase, SpectrumImage& image) {
    const int c = static_cast<int>(std::clamp(brightness, 0, 100) * 2.55);
    switch (mode) {
        case 1:
            return Fill(image, Scaled(kWhite, c));
        case 2:
            return Fill(image, Scaled(kRed, c));
        case 3:
            return Fill(image, Scaled(kOrange, c));
        case 4:
            return Fill(image, Scaled(kYellow, c));
        case 5:
            return Fill(image, Scaled(kGreen, c));
        case 6:
            return Fill(image, Scaled(kCyan, c));
        case 7:
            return Fill(image, Scaled(kBlue, c));
        case 8:
            return Fill(image, Scaled(kViolet, c));
        case 9:
            return FillGradient(image, {kGreen, kYellow, kRed}, c);
        case 10:
            return FillGradient(image, {kGreen, kWhite, kRed}, c);
        case 11:
            return FillGradient(image, {kBlue, kCyan, kWhite}, c);
        case 12:
            return FillGradient(image, {kRed, kWhite, kBlue}, c);
        case 13:
            return FillGradient(image, {kRed, kYellow, kGreen, kCyan, kBlue, kMagenta}, c);
        case 14:
            return FillGradient(image, {kMagenta, kBlue, kCyan, kGreen, kYellow, kRed}, c);
        case 15: {
            std::array<COLORREF, kWidth> columns;
            for (int column = 0; column < kWidth; ++column) {
                columns[column] = WaveColour(column, phase, c);
            }
            return FillByColumn(image, columns);
        }
        case 16: {
            std::array<COLORREF, kWidth> columns;
            for (int column = 0; column < kWidth; ++column) {
                columns[column] = HsvColour(static_cast<int>(256 - column + phase) % 360, 255, c);
            }
            return FillByColumn(image, columns);
        }
        case 17: {
            static const AngleTable angles = MakeAngles(32);
            return FillWheel(image, angles, phase, c);
        }
        case 18: {
            static const AngleTable angles = MakeAngles(64);
            return FillWheel(image, angles, phase, c);
        }
        case 19:
            return Fill(image, HsvColour(static_cast<int>(phase), 255, c));
        case 20:
            return Fill(image, WaveColour(1, phase, c));
        default:
            return Fill(image, 0);
    }
}
