// The key grid of a layout: which key sits in each cell of up to 8 rows and 32 columns, so
// that light streaming can give every key the colour sampled at its place.
#pragma once

#include <array>
#include <cstdint>

class KeyGrid {
public:
    static constexpr int kRows = 8;
    static constexpr int kColumns = 32;
    static constexpr std::uint8_t kNoKey = 0xFF;

    static constexpr bool IsCell(int row, int column) {
        return row >= 0 && row < kRows && column >= 0 && column < kColumns;
    }

    // The low byte of the key code in the cell; kNoKey for an empty cell and outside the grid.
    std::uint8_t Cell(int row, int column) const {
        return IsCell(row, column) ? cells_[row][column] : kNoKey;
    }
    // False, changing nothing, outside the grid.
    bool Set(int row, int column, int keyCode) {
        if (!IsCell(row, column)) {
            return false;
        }
        cells_[row][column] = static_cast<std::uint8_t>(keyCode & 0xFF);
        return true;
    }

    // The rows and columns the layout uses; a count beyond the grid reads as 0 (no grid).
    int RowCount() const { return rowCount_; }
    int ColumnCount() const { return columnCount_; }
    void SetSize(int rows, int columns) {
        rowCount_ = rows >= 0 && rows <= kRows ? rows : 0;
        columnCount_ = columns >= 0 && columns <= kColumns ? columns : 0;
    }

    bool operator==(const KeyGrid&) const = default;

private:
    static constexpr std::array<std::uint8_t, kColumns> EmptyRow() {
        std::array<std::uint8_t, kColumns> row{};
        row.fill(kNoKey);
        return row;
    }

    std::array<std::array<std::uint8_t, kColumns>, kRows> cells_ = [] {
        std::array<std::array<std::uint8_t, kColumns>, kRows> cells{};
        cells.fill(EmptyRow());
        return cells;
    }();
    int rowCount_ = 0;
    int columnCount_ = 0;
};
