// The visualizer's pictures: 256 columns (one per spectrum entry) by 64 rows of colours,
// 0x00BBGGRR, row by row.
#pragma once

#include <array>

#include "lumoui/base/colors.h"

struct SpectrumImage {
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 64;

    COLORREF At(int column, int row) const { return pixels[row * kWidth + column]; }
    COLORREF& At(int column, int row) { return pixels[row * kWidth + column]; }

    std::array<COLORREF, kWidth * kHeight> pixels{};
};
