/*
 * Copies the key model's grid into plain data, and works out where each grid cell samples the
 * visualizer's picture.
 */
#include "lighting/stream_grid.h"

// From copies cells unchanged, so both grids must agree on size and on the empty-cell marker.
static_assert(StreamGrid::kRows == KeyGrid::kRows && StreamGrid::kColumns == KeyGrid::kColumns &&
              StreamGrid::kNoKey == KeyGrid::kNoKey);

StreamGrid StreamGrid::From(const KeyGrid& grid) {
    StreamGrid copy;
    copy.rows = grid.RowCount();
    copy.columns = grid.ColumnCount();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            copy.cells[r][c] = grid.Cell(r, c);
        }
    }
    return copy;
}

GridMaps GridMaps::For(int rows, int columns) {
    GridMaps maps;
    StreamGrid size;
    size.rows = rows;
    size.columns = columns;
    if (!size.IsUsable()) {
        return maps;
    }
    maps.usable = true;
    for (int c = 0; c < columns; ++c) {
        // The step is divided first, so with 32 columns it is 7 and columns land on 0 to 217.
        maps.pictureColumn[c] = (255 / columns) * c;
    }
    const int s = 62 / rows;
    for (int r = 0; r < rows; ++r) {
        // With 8 rows s is 7, giving picture rows 5, 12, and so on up to 54.
        maps.pictureRow[r] = s * r + 2 + s / 2;
    }
    return maps;
}
