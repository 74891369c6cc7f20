// Shrinks a screen picture to the key grid: each cell takes the mean colour of its part of the
// screen, so every key shows what lies at its place. Pictures larger than 480 x 270 are read
// at a stride, so that a sample costs the same at any screen size.
#pragma once

#include "lighting/screen_cells.h"
#include "os/screen_capture.h"

// Cell (c, r) of a `columns` x `rows` grid covers picture columns c x W / columns up to
// (c + 1) x W / columns and rows likewise, at least one pixel each. The other cells become
// black. False, with all cells black, for an empty picture or a grid that is not usable.
bool SampleScreenGrid(const ScreenImage& image, int columns, int rows, ScreenCells& cells);
