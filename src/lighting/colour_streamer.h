// The worker's streaming pass for the music and screen light modes: every key of the key
// grid takes the colour sampled at its cell, the keyboard picture shows it, and when some key
// is lit a cable-connected keyboard of the first report family gets the frame.
#pragma once

#include <functional>
#include <vector>

#include "device/protocol/first_family_commands.h"
#include "device/protocol/key_light.h"
#include "device/protocol/key_position_map.h"
#include "lighting/stream_grid.h"
#include "lumoui/base/colors.h"

// The light page's keyboard picture as the streaming pass uses it.
class StreamingPicture {
public:
    virtual ~StreamingPicture() = default;
    virtual void SetKeyColor(int keyCode, COLORREF colour) = 0;
    // Asks for one repaint after the pass has coloured the keys.
    virtual void Repaint() = 0;
    // Every key of the picture with the colour it shows.
    virtual std::vector<KeyLight> KeyColours() const = 0;
};

struct StreamStep {
    int keysColoured = 0;
    // Some key's colour was 2 or more.
    bool lit = false;
    // A frame went to the keyboard, and whether all of its reports were written.
    bool frameSent = false;
    bool frameWritten = false;
};

// The colour of grid cell (column, row).
using CellColour = std::function<COLORREF(int column, int row)>;

// One pass over the cells of `grid` that hold a key. The frame goes out only over the cable
// (connection mode 0) and only when some key is lit; it carries each picture key's colour at
// the key's position index and stops at the first report that fails.
StreamStep StreamGridColours(const StreamGrid& grid, const CellColour& colourOf, int connectionMode,
                             StreamingPicture& picture, FirstFamilyCommands& commands,
                             const KeyPositionMap& positions);
