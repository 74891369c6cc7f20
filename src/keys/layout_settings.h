// What a layout file says about the keyboard besides its keys: pages, features, firmware,
// lighting and the keyboard picture.
#pragma once

#include <vector>

#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"

// Page mask bits: the key page, the macro page, the light page and the page of tab item 7.
inline constexpr int kKeyPageBit = 0x01;
inline constexpr int kMacroPageBit = 0x02;
inline constexpr int kLightPageBit = 0x04;
inline constexpr int kTabItem7PageBit = 0x40;
// Before any layout is loaded every page is there.
inline constexpr int kInitialPageMask = 0x7F;
// The pages that show a keyboard picture.
inline constexpr int kPicturePageBits[] = {kKeyPageBit, kLightPageBit, kTabItem7PageBit};

// The tab items whose visibility follows the page mask.
struct TabItemPage {
    int tabItem = 0;
    int pageBit = 0;
};
inline constexpr TabItemPage kTabItemPages[] = {
    {1, kKeyPageBit}, {2, kMacroPageBit}, {3, kLightPageBit}, {7, kTabItem7PageBit}};

// The firmware the maker offers for this keyboard.
struct FirmwareOffer {
    CString version;
    // File name of the firmware updater in the program's firmware folder.
    CString file;
    // Download address of the updater package.
    CString url;

    // The firmware update button is shown exactly then.
    bool Offered() const { return !version.empty() && !file.empty(); }
    bool operator==(const FirmwareOffer&) const = default;
};

// One light mode the keyboard offers, in file order.
struct LightModeEntry {
    int nameText = 0;   // language text number of its display name
    int mode = 0;       // the mode number sent to the keyboard
    int attribute = 0;  // configuration bits: which controls apply

    bool operator==(const LightModeEntry&) const = default;
};

struct LightSettings {
    bool rgb = false;
    int defaultMode = 0;
    int defaultBrightness = 0;
    int defaultSpeed = 0;
    int brightnessMax = 0;
    int speedMax = 0;
    std::vector<LightModeEntry> modes;

    bool operator==(const LightSettings&) const = default;
};

// The keyboard picture as every picture page places it.
struct KeyboardPictureInfo {
    // (xpos, ypos, xpos + width, ypos + height) on the page.
    CRect rect;
    // "keyboard/" and the file's image name, below the skin folder.
    CString image;
    int width = 0;
    int height = 0;

    bool operator==(const KeyboardPictureInfo&) const = default;
};
