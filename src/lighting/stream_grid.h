// The key grid that light streaming samples: which key sits in each cell of up to 8 rows and
// 32 columns, with the rows and columns the layout uses. It is the key model's grid handed
// over as plain data (From), so the engines keep no reference into the key model.
#pragma once

#include <array>
#include <cstdint>

#include "keys/key_grid.h"

struct StreamGrid {
    static constexpr int kRows = 8;
    static constexpr int kColumns = 32;
    static constexpr std::uint8_t kNoKey = 0xFF;

    StreamGrid() {
        for (auto& row : cells) {
            row.fill(kNoKey);
        }
    }
    // A copy of the key model's grid.
    static StreamGrid From(const KeyGrid& grid);

    // A grid of 1 to 8 rows and 1 to 32 columns; any other size samples nothing.
    bool IsUsable() const {
        return rows >= 1 && rows <= kRows && columns >= 1 && columns <= kColumns;
    }

    int rows = 0;
    int columns = 0;
    // The low byte of the key code in each cell (row, column); kNoKey for none.
    std::array<std::array<std::uint8_t, kColumns>, kRows> cells;
};

// Where each grid cell samples the visualizer's 256 x 64 picture: column c at picture column
// (255 / columns) x c, row r at picture row s x r + 2 + s / 2 with s = 62 / rows (integer
// divisions). Empty for a grid that is not usable.
struct GridMaps {
    static GridMaps For(int rows, int columns);

    bool usable = false;
    std::array<int, StreamGrid::kColumns> pictureColumn{};
    std::array<int, StreamGrid::kRows> pictureRow{};
};
