// The speech bubble's kind and the side of its anchor it appears on.
#pragma once

namespace LumoUI {

// A bubble of kind AIRBLADDER_STAY stays until it is hidden; the others hide after 5 seconds.
enum AIRBLADDER_TYPE {
    AIRBLADDER_NORMAL = 0,
    AIRBLADDER_STAY = 4,
};

// Right of the anchor (vertically centred on it), left of it, or below it (centred); an image
// button with no mode shows no bubble.
enum AIRBLADDER_MODE {
    AIRBLADDER_NONE = 0,
    AIRBLADDER_RIGHT = 1,
    AIRBLADDER_LEFT = 2,
    AIRBLADDER_BELOW = 3,
};

}  // namespace LumoUI
