// The rules of the light modes that do not depend on the page: the rows a profile starts with,
// which modes a connection lists, how the direction buttons and the six colour areas are kept
// in a mode's record, and how typed colour channels are taken.
#pragma once

#include <optional>
#include <vector>

#include "keys/layout_settings.h"
#include "lumoui/base/colors.h"
#include "lumoui/base/cstring.h"
#include "storage/device_database.h"
#include "storage/light_records.h"

// The report family a device type's light settings are encoded for: below 200 the first,
// 200 to 299 the second (the catalogue's rule; device type 200 is of the second family),
// anything else none.
enum class LightFamily { None, First, Second };
LightFamily LightFamilyOf(int deviceType);

// A new profile's row for one mode of the layout: the layout's defaults, colourful, red.
LightModeRecord NewLightModeRecord(int profile, const LightModeEntry& entry,
                                   const LightSettings& settings, LightFamily family);

// Gives a profile without light rows one row per mode of the layout, in the layout's order,
// and makes the layout's default mode active. True when rows were created.
bool CreateLightModes(DeviceDatabase& database, int profile, const LightSettings& settings,
                      LightFamily family);

// Whether the mode list shows a mode over a connection (0 cable, 1 and 2 wireless): a mode that
// only follows the music on the computer is left out of wireless links.
bool ListsLightMode(int configFunc, int connectionMode);

// The mode the list selects for a profile: its active mode when one of `modes` is active,
// else the layout's default mode when it is listed, else the first listed; 0 when none is.
int ModeToSelect(const std::vector<int>& listed, int activeMode, int defaultMode);

// The mode a profile shows, and the keyboard is written with, over a connection: the rows are
// made first when the profile has none; then ModeToSelect over the modes the list shows.
int ProfileLightMode(DeviceDatabase& database, int profile, const LightSettings& settings,
                     LightFamily family, int connectionMode);

// Direction buttons. Both pairs are stored alike: first family left and up 0, right and down
// 1; second family left and up 1, right and down 2.
int StoredDirection(bool firstButton, LightFamily family);
// Whether the first button of the pair (left, up) shows checked for a stored direction.
bool FirstDirectionChecked(int direction, LightFamily family);

// The six colour areas: each area's colour (0 red .. 6 white) in a nibble of its own. Area 1
// speed bits 4-7, area 2 direction bits 0-3, area 3 direction bits 4-7, area 4 colorindex
// bits 0-3, area 5 colorindex bits 4-7, area 6 speed bits 8-11; the speed step keeps bits 0-3.
inline constexpr int kColourAreas = 6;
inline constexpr int kAreaColours = 7;
int AreaColour(const LightModeRecord& record, int area);  // area 1 .. 6
void SetAreaColour(LightModeRecord& record, int area, int colour);

// A number field's text as a colour channel: digits clamped to 0 .. 255; nothing for text
// that holds no number.
std::optional<int> ColourChannelOf(const CString& text);

// The colour a mode shows in its RGB group: red while colourful, else its colour.
COLORREF ShownColour(const LightModeRecord& record);
