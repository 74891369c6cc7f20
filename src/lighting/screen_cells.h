// The screen light's colour per key grid cell, 0x00BBGGRR, column by column: cell (column c,
// row r) at c x 8 + r.
#pragma once

#include <array>

#include "lighting/stream_grid.h"
#include "lumoui/base/colors.h"

struct ScreenCells {
    COLORREF At(int column, int row) const { return colours[column * StreamGrid::kRows + row]; }
    COLORREF& At(int column, int row) { return colours[column * StreamGrid::kRows + row]; }

    std::array<COLORREF, StreamGrid::kColumns * StreamGrid::kRows> colours{};
};
