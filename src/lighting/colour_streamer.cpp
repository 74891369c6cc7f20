/*
 * Runs one streaming pass. Each grid cell that holds a key takes its sampled colour in the
 * picture, and the picture is repainted once. The picture's key colours then go out as one frame,
 * but only over the cable and only when some colour reached kLitFrom.
 */
#include "lighting/colour_streamer.h"

namespace {

constexpr int kCableConnection = 0;
// Colours below this are dark enough to count as unlit.
constexpr COLORREF kLitFrom = 2;

}  // namespace

StreamStep StreamGridColours(const StreamGrid& grid, const CellColour& colourOf, int connectionMode,
                             StreamingPicture& picture, FirstFamilyCommands& commands,
                             const KeyPositionMap& positions) {
    StreamStep step;
    // An unusable grid returns a zero step: nothing is coloured, repainted or sent.
    if (!grid.IsUsable()) {
        return step;
    }
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const int key = grid.cells[row][column];
            if (key == StreamGrid::kNoKey) {
                continue;
            }
            const COLORREF colour = colourOf(column, row);
            picture.SetKeyColor(key, colour);
            ++step.keysColoured;
            // Once one key is lit the flag stays set, so a pass of only 0 and 1 colours sends no
            // frame.
            step.lit = step.lit || colour >= kLitFrom;
        }
    }
    picture.Repaint();
    if (step.lit && connectionMode == kCableConnection) {
        step.frameSent = true;
        step.frameWritten = commands.StreamFrame(picture.KeyColours(), positions);
    }
    return step;
}
