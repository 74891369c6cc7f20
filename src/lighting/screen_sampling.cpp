/*
 * Averages a 0x00RRGGBB screen picture over a grid of cells, reading every stepX-th pixel of every
 * stepY-th row inside each cell's span and storing the rounded mean as a COLORREF.
 */
#include "lighting/screen_sampling.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kReadWidth = 480;
constexpr int kReadHeight = 270;

// The pixels [first, last) of one dimension that part `index` of `parts` covers.
struct Span {
    int first;
    int last;
};

Span PartOf(int index, int parts, int size) {
    // 64-bit products keep index x size from overflowing; e.g. part 1 of 3 over 1920 pixels gives
    // [640, 1280).
    const int first = static_cast<int>(static_cast<std::int64_t>(index) * size / parts);
    const int last = static_cast<int>(static_cast<std::int64_t>(index + 1) * size / parts);
    // More parts than pixels still gives one pixel each: size 2 with 4 parts gives part 0 [0, 1)
    // and part 3 [1, 2).
    return {std::min(first, size - 1), std::max(last, std::min(first, size - 1) + 1)};
}

}  // namespace

bool SampleScreenGrid(const ScreenImage& image, int columns, int rows, ScreenCells& cells) {
    cells.colours.fill(0);
    StreamGrid grid;
    grid.rows = rows;
    grid.columns = columns;
    if (!grid.IsUsable() || image.pixels == nullptr || image.width <= 0 || image.height <= 0 ||
        image.stride < image.width) {
        return false;
    }
    // A 1920-pixel-wide picture is read at every fourth pixel, 1280 at every second, anything
    // under 960 at every pixel.
    const int stepX = std::max(1, image.width / kReadWidth);
    const int stepY = std::max(1, image.height / kReadHeight);
    for (int c = 0; c < columns; ++c) {
        const Span xs = PartOf(c, columns, image.width);
        for (int r = 0; r < rows; ++r) {
            const Span ys = PartOf(r, rows, image.height);
            std::uint64_t red = 0;
            std::uint64_t green = 0;
            std::uint64_t blue = 0;
            std::uint64_t count = 0;
            // Each span holds at least one pixel, so count is never 0 in mean.
            for (int y = ys.first; y < ys.last; y += stepY) {
                const std::uint32_t* line =
                    image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
                for (int x = xs.first; x < xs.last; x += stepX) {
                    const std::uint32_t pixel = line[x];
                    red += (pixel >> 16) & 0xFF;
                    green += (pixel >> 8) & 0xFF;
                    blue += pixel & 0xFF;
                    ++count;
                }
            }
            const auto mean = [count](std::uint64_t sum) {
                return static_cast<int>((sum + count / 2) / count);
            };
            cells.At(c, r) = RGB(mean(red), mean(green), mean(blue));
        }
    }
    return true;
}
