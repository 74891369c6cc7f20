// The skin images that the build draws into the program folder, against their table.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "data/image_files.h"
#include "lumoui/gfx/image.h"
#include "support/temp_folder.h"
#include "tools/common/tsv_file.h"

namespace {

using namespace image_files;

TEST(SkinImagesTest, EveryTableImageIsInTheSkinFolderWithItsFrames) {
    const auto rows = ReadTsvFile(BRIMLOW_SOURCE_DIR "/tools/skingen/images.tsv", 6);
    ASSERT_TRUE(rows.has_value());
    ASSERT_FALSE(rows->empty());
    for (const TsvRow& row : *rows) {
        const std::string& name = row.cells[0];
        SCOPED_TRACE(name);
        const int frame_width = ParsePositiveInt(row.cells[1]).value_or(0);
        const int frame_height = ParsePositiveInt(row.cells[2]).value_or(0);
        const int frames = ParsePositiveInt(row.cells[3]).value_or(0);
        const std::string& arrangement = row.cells[4];
        const auto bytes = ReadFileBytes(std::string(BRIMLOW_OUT_DIR) + "/skins/theme1/" + name);
        ASSERT_TRUE(bytes.has_value());
        if (arrangement == "strip" || arrangement == "stack") {
            const Size size = PngSize(*bytes);
            const bool strip = arrangement == "strip";
            EXPECT_EQ(size, (Size{frame_width * (strip ? frames : 1),
                                  frame_height * (strip ? 1 : frames)}));
            // The toolkit cuts frames by integer division: they must divide the image evenly.
            EXPECT_EQ((strip ? size.width : size.height) % frames, 0);
        } else if (arrangement == "gif") {
            const GifFacts gif = ReadGif(*bytes);
            EXPECT_EQ(gif.size, (Size{frame_width, frame_height}));
            EXPECT_EQ(gif.frames, frames);
            EXPECT_TRUE(gif.complete);
        } else if (arrangement == "ico") {
            std::vector<int> expected;
            std::istringstream list(row.cells.size() > 6 ? row.cells[6] : "");
            for (std::string item; std::getline(list, item, ',');) {
                expected.push_back(ParsePositiveInt(item).value_or(0));
            }
            EXPECT_EQ(IcoSizes(*bytes), expected);
        } else {
            ADD_FAILURE() << "unknown arrangement " << arrangement;
        }
    }
}

// Relative luminance of an sRGB colour (0xRRGGBB in the low bits).
double Luminance(uint32_t rgb) {
    const auto linear = [](uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) +
           0.0722 * linear(rgb & 0xFF);
}

// A straight ARGB pixel laid over an opaque background.
uint32_t Over(uint32_t argb, uint32_t background) {
    const double alpha = (argb >> 24) / 255.0;
    uint32_t rgb = 0;
    for (const int shift : {16, 8, 0}) {
        const double top = (argb >> shift) & 0xFF;
        const double bottom = (background >> shift) & 0xFF;
        rgb |= static_cast<uint32_t>(std::lround(top * alpha + bottom * (1 - alpha))) << shift;
    }
    return rgb;
}

double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The outline of every control that has one stands out at least 3:1 from the window background
// in each state the user acts on (disabled controls are exempt), measured where its left edge
// crosses the middle of the frame.
TEST(SkinImagesTest, ControlOutlinesStandOutFromTheWindowBackground) {
    constexpr uint32_t kWindowBackground = 0x090D13;
    const struct {
        const char* file;
        int frameWidth;
        std::vector<int> frames;
        int x;
        int y;
    } outlines[] = {
        {"img_edit.png", 40, {0, 1, 2}, 0, 12},
        {"img_combobox.png", 120, {0, 1, 2}, 0, 19},
        {"btn_checkbox.png", 18, {0, 1, 2, 4, 5, 6}, 0, 9},
        {"btn_radiobox.png", 18, {0, 1, 2, 4, 5, 6}, 0, 9},
        {"btn_apply.png", 60, {0, 1, 2}, 0, 19},
        {"img_spin_up.png", 16, {0, 1, 2}, 0, 6},
        {"img_spin_down.png", 16, {0, 1, 2}, 0, 6},
        {"btn_direction_left.png", 30, {0, 1, 2, 4, 5, 6}, 0, 15},
        {"img_customkey.png", 36, {0, 1, 2}, 0, 14},
        {"img_device_state.png", 60, {0, 1}, 0, 19},
        // The slider's empty band, below the filled one, shows its range.
        {"img_slider_back.png", 256, {0}, 128, 9},
    };
    for (const auto& outline : outlines) {
        SCOPED_TRACE(outline.file);
        const auto image = LumoUI::Image::FromFile(
            Utf8ToWide(std::string(BRIMLOW_OUT_DIR) + "/skins/theme1/" + outline.file));
        ASSERT_TRUE(image);
        for (const int frame : outline.frames) {
            const uint32_t edge = Over(image->GetActiveBitmap().GetPixel(
                                           frame * outline.frameWidth + outline.x, outline.y),
                                       kWindowBackground);
            EXPECT_GE(Contrast(edge, kWindowBackground), 3.0) << "frame " << frame;
        }
    }
}

}  // namespace
