// Where the key grid samples the visualizer's picture and the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lighting/screen_sampling.h"
#include "lighting/stream_grid.h"

namespace {

TEST(GridMapsTest, PictureRowsAndColumns) {
    const GridMaps six = GridMaps::For(6, 21);
    ASSERT_TRUE(six.usable);
    EXPECT_EQ(std::vector<int>(six.pictureRow.begin(), six.pictureRow.begin() + 6),
              (std::vector<int>{7, 17, 27, 37, 47, 57}));
    // 255 / 21 = 12 picture columns apart.
    EXPECT_EQ(six.pictureColumn[0], 0);
    EXPECT_EQ(six.pictureColumn[1], 12);
    EXPECT_EQ(six.pictureColumn[20], 240);

    const GridMaps full = GridMaps::For(8, 32);
    EXPECT_EQ(full.pictureRow[0], 5);
    EXPECT_EQ(full.pictureRow[7], 54);
    EXPECT_EQ(full.pictureColumn[31], 7 * 31);
    EXPECT_EQ(GridMaps::For(1, 1).pictureRow[0], 33);

    // Grids the layouts cannot have sample nothing.
    for (const auto& [rows, columns] : {std::pair{0, 10}, {9, 10}, {6, 0}, {6, 33}, {-1, 5}}) {
        EXPECT_FALSE(GridMaps::For(rows, columns).usable) << rows << " x " << columns;
    }
}

TEST(StreamGridTest, CopiesTheKeyModelsGrid) {
    KeyGrid keys;
    keys.SetSize(6, 21);
    keys.Set(0, 0, 0x29);
    keys.Set(5, 20, 0x4F);
    const StreamGrid grid = StreamGrid::From(keys);
    EXPECT_EQ(grid.rows, 6);
    EXPECT_EQ(grid.columns, 21);
    EXPECT_EQ(grid.cells[0][0], 0x29);
    EXPECT_EQ(grid.cells[5][20], 0x4F);
    EXPECT_EQ(grid.cells[5][19], StreamGrid::kNoKey);
    // A layout's grid beyond 8 x 32 reads as none.
    keys.SetSize(9, 21);
    EXPECT_FALSE(StreamGrid::From(keys).IsUsable());
}

// A picture of vertical stripes, stripe i of `stripes` in colour 0x00RRGGBB = i + 1.
struct StripedPicture {
    StripedPicture(int width, int height, int stripes)
        : width(width), height(height), pixels(static_cast<size_t>(width) * height) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[static_cast<size_t>(y) * width + x] =
                    static_cast<std::uint32_t>(x * stripes / width + 1);
            }
        }
    }
    ScreenImage Image() const { return {pixels.data(), width, height, width}; }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

TEST(ScreenSamplingTest, EachCellTakesTheMeanOfItsPart) {
    // Left half red, right half blue, a green bottom row band.
    constexpr int kW = 64;
    constexpr int kH = 32;
    std::vector<std::uint32_t> pixels(kW * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            pixels[y * kW + x] = y >= 24 ? 0x00FF00 : (x < 32 ? 0xFF0000 : 0x0000FF);
        }
    }
    ScreenCells cells;
    ASSERT_TRUE(SampleScreenGrid({pixels.data(), kW, kH, kW}, 2, 4, cells));
    EXPECT_EQ(cells.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(cells.At(1, 2), RGB(0, 0, 255));
    EXPECT_EQ(cells.At(1, 3), RGB(0, 255, 0));
    // One cell over everything: the mean, rounded.
    ASSERT_TRUE(SampleScreenGrid({pixels.data(), kW, kH, kW}, 1, 1, cells));
    EXPECT_EQ(cells.At(0, 0), RGB(96, 64, 96));
    EXPECT_EQ(cells.At(1, 0), 0u);
}

TEST(ScreenSamplingTest, TheGridIsSampledAtItsOwnSize) {
    // 21 columns see 21 different stripes: no column repeats its neighbour's colour.
    const StripedPicture picture(480, 270, 21);
    ScreenCells cells;
    ASSERT_TRUE(SampleScreenGrid(picture.Image(), 21, 6, cells));
    for (int c = 0; c < 21; ++c) {
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(cells.At(c, r), RGB(0, 0, c + 1)) << c << ", " << r;
        }
    }
}

TEST(ScreenSamplingTest, TinyAndHugeScreensAndBadGrids) {
    // A 1 x 1 screen fills every cell of the largest grid.
    const std::uint32_t one = 0x102030;
    ScreenCells cells;
    ASSERT_TRUE(SampleScreenGrid({&one, 1, 1, 1}, 32, 8, cells));
    EXPECT_EQ(cells.At(0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(cells.At(31, 7), RGB(0x10, 0x20, 0x30));

    // An 8K screen is read at a stride and still lands in the right cells.
    const StripedPicture huge(7680, 4320, 32);
    ASSERT_TRUE(SampleScreenGrid(huge.Image(), 32, 8, cells));
    EXPECT_EQ(cells.At(0, 0), RGB(0, 0, 1));
    EXPECT_EQ(cells.At(31, 7), RGB(0, 0, 32));

    // Rows further apart than the width (a picture cut out of a larger one).
    std::vector<std::uint32_t> wide(10 * 4, 0xFFFFFF);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            wide[y * 10 + x] = 0x0000FF;
        }
    }
    ASSERT_TRUE(SampleScreenGrid({wide.data(), 5, 4, 10}, 1, 1, cells));
    EXPECT_EQ(cells.At(0, 0), RGB(0, 0, 255));

    // Grids larger than 32 x 8, or none, and empty pictures sample nothing and leave black.
    const StripedPicture small(64, 36, 4);
    for (const auto& [columns, rows] : {std::pair{33, 6}, {21, 9}, {0, 6}, {21, 0}}) {
        EXPECT_FALSE(SampleScreenGrid(small.Image(), columns, rows, cells));
        EXPECT_EQ(cells.At(0, 0), 0u);
    }
    EXPECT_FALSE(SampleScreenGrid({nullptr, 64, 36, 64}, 4, 2, cells));
    EXPECT_FALSE(SampleScreenGrid({small.pixels.data(), 0, 36, 64}, 4, 2, cells));
    EXPECT_FALSE(SampleScreenGrid({small.pixels.data(), 64, 36, 10}, 4, 2, cells));
}

}  // namespace
