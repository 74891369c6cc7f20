// One tab of a tab bar (MTabCtrl). The bar owns the records; a program reads them through
// GetItemInfo and may move a tab by writing its rectangle (the pinned tab at the bottom).
#pragma once

#include <memory>

#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"
#include "lumoui/gfx/image.h"
#include "lumoui/win/win_types.h"

namespace LumoUI {

class MControl;

struct TabItemInfo {
    int visible = 1;
    // A state strip of `count` frames (normal, hover, selected, ...); none when the file
    // could not be loaded, and the tab shows its text alone.
    std::unique_ptr<Image> image;
    int frameWidth = 0;
    int imageHeight = 0;
    int count = 3;
    CRect rect;  // window client pixels
    CString text;
    UINT id = 0;  // the program's own number for the tab
    CRect badgeRect;
    int badgeState = 0;
    int reserved = 0;
    MControl* page = nullptr;  // shown while this tab is selected; may be none
};

}  // namespace LumoUI
