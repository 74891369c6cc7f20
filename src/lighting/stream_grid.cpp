#include "lighting/stream_grid.h"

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
        maps.pictureColumn[c] = (255 / columns) * c;
    }
    const int s = 62 / rows;
    for (int r = 0; r < rows; ++r) {
        maps.pictureRow[r] = s * r + 2 + s / 2;
    }
    return maps;
}
