/*
 * Implements the page-independent light-mode rules. It finds a device type's report family and
 * seeds a profile's light rows from the layout. It picks the mode to select over a connection and
 * packs area colours into a mode record's integer fields. ProfileLightMode chains
 * CreateLightModes, ListsLightMode and ModeToSelect, while AreaColour and SetAreaColour share the
 * kAreaPlaces table.
 */
#include "lighting/light_mode_rules.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr int kNibble = 0x0F;

// Where each area's nibble lives.
struct AreaPlace {
    int LightModeRecord::*field;
    int shift;
};
// Indexed by area minus one, so this table alone keeps AreaColour and SetAreaColour in step.
constexpr AreaPlace kAreaPlaces[kColourAreas] = {
    {&LightModeRecord::speed, 4},      {&LightModeRecord::direction, 0},
    {&LightModeRecord::direction, 4},  {&LightModeRecord::colorindex, 0},
    {&LightModeRecord::colorindex, 4}, {&LightModeRecord::speed, 8},
};

}  // namespace

LightFamily LightFamilyOf(int deviceType) {
    // Type 0, negative types and types from 300 up all fall to None.
    if (deviceType > 0 && deviceType < 200) {
        return LightFamily::First;
    }
    if (deviceType >= 200 && deviceType <= 299) {
        return LightFamily::Second;
    }
    return LightFamily::None;
}

LightModeRecord NewLightModeRecord(int profile, const LightModeEntry& entry,
                                   const LightSettings& settings, LightFamily family) {
    LightModeRecord record;
    record.profile = profile;
    record.name = std::to_wstring(entry.nameText);
    record.mode = entry.mode;
    record.brightness = settings.defaultBrightness;
    record.speed = settings.defaultSpeed;
    // The second family starts on its second direction button (stored 2), the first family on its
    // first (stored 0).
    record.direction = family == LightFamily::Second ? 2 : 0;
    record.colorful = 1;
    record.colorindex = 0;
    record.color_value = static_cast<int>(kRed);
    record.config_func = entry.attribute;
    record.reserved = 0;
    record.status = 0;
    return record;
}

bool CreateLightModes(DeviceDatabase& database, int profile, const LightSettings& settings,
                      LightFamily family) {
    // Rows are created once only. A profile numbered 0 or less, or one that already has any light
    // row, is left untouched and keeps its active mode.
    if (profile <= 0 || database.CountLightModes(profile) > 0) {
        return false;
    }
    for (const LightModeEntry& entry : settings.modes) {
        database.InsertLightMode(NewLightModeRecord(profile, entry, settings, family));
    }
    // The default mode is made active even when no layout entry carries that mode number.
    database.SetActiveLightMode(profile, settings.defaultMode);
    return true;
}

bool ListsLightMode(int configFunc, int connectionMode) {
    constexpr int kMusicOnly = 0x200;
    // Only a config value equal to exactly 0x200 is hidden; 0x200 combined with other bits stays
    // listed.
    const bool wireless = connectionMode == 1 || connectionMode == 2;
    return !(wireless && configFunc == kMusicOnly);
}

int ModeToSelect(const std::vector<int>& listed, int activeMode, int defaultMode) {
    // The active mode wins over the default, and 0 never matches. For example, listed {3, 5} with
    // active 7 and default 5 gives 5; with default 9 it gives 3.
    for (const int wanted : {activeMode, defaultMode}) {
        if (wanted != 0 && std::find(listed.begin(), listed.end(), wanted) != listed.end()) {
            return wanted;
        }
    }
    return listed.empty() ? 0 : listed.front();
}

int ProfileLightMode(DeviceDatabase& database, int profile, const LightSettings& settings,
                     LightFamily family, int connectionMode) {
    // Its result is ignored because rows made now or earlier are read back the same way below.
    CreateLightModes(database, profile, settings, family);
    std::vector<LightModeRecord> records;
    database.ListLightModes(profile, records);
    std::vector<int> listed;
    for (const LightModeRecord& record : records) {
        if (ListsLightMode(record.config_func, connectionMode)) {
            listed.push_back(record.mode);
        }
    }
    return ModeToSelect(listed, database.GetActiveLightMode(profile), settings.defaultMode);
}

int StoredDirection(bool firstButton, LightFamily family) {
    const int base = family == LightFamily::Second ? 1 : 0;
    return firstButton ? base : base + 1;
}

bool FirstDirectionChecked(int direction, LightFamily family) {
    return direction == StoredDirection(true, family);
}

int AreaColour(const LightModeRecord& record, int area) {
    if (area < 1 || area > kColourAreas) {
        return 0;
    }
    const AreaPlace& place = kAreaPlaces[area - 1];
    // Example: area 6 with speed 0x305 reads (0x305 >> 8) & 0xF = 3.
    return (record.*place.field >> place.shift) & kNibble;
}

void SetAreaColour(LightModeRecord& record, int area, int colour) {
    if (area < 1 || area > kColourAreas) {
        return;
    }
    const AreaPlace& place = kAreaPlaces[area - 1];
    // Out-of-range colours are clamped to 0 to 6 rather than refused, and only this area's nibble
    // changes. For example, area 1 colour 4 on speed 0x012 gives 0x042.
    const int value = std::clamp(colour, 0, kAreaColours - 1);
    int& field = record.*place.field;
    field = (field & ~(kNibble << place.shift)) | (value << place.shift);
}

std::optional<int> ColourChannelOf(const CString& text) {
    long long value = 0;
    bool digits = false;
    for (const wchar_t c : text) {
        if (c >= L'0' && c <= L'9') {
            digits = true;
            // The running value is capped at 1000 so long digit runs cannot overflow, and anything
            // over 255 then clamps, so "99999" gives 255.
            value = std::min<long long>(value * 10 + (c - L'0'), 1000);
        } else if (!std::iswspace(static_cast<wint_t>(c))) {
            return std::nullopt;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<long long>(value, 0, 255));
}

COLORREF ShownColour(const LightModeRecord& record) {
    // A colorful value of 1 shows red whatever color_value holds; any other value shows the stored
    // colour.
    return record.colorful == 1 ? kRed : static_cast<COLORREF>(record.color_value);
}
