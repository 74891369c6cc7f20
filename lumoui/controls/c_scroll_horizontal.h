// The horizontal scroll bar of a container (identifier 2), 7 pixels high along its bottom
// edge, laid out by MPanel. Every container gets it through the core's scroll bar factory,
// with which its source file registers it. It can stand alone too.
//
// It works as the vertical bar does, along x. It draws a thin line along its middle for the
// track and the thumb from its image, four frames stacked (1 thumb, 2 hovered, 3 dragged).
#pragma once

#include "lumoui/controls/axis_scroll_bar.h"

namespace LumoUI {

class LUMOUI_API CScrollHorizontal : public AxisScrollBar {
public:
    static constexpr int kFrames = 4;
    static constexpr ARGB kTrackLine = 0xC8141414;

    CScrollHorizontal(MObject* parent, UINT id, CRect rect, int visible);

    // The window's scroll bar image: the toolkit's resource, or "img_scroll_h.png".
    void InitControl(PaintManager* manager) override;
    int SetImage(UINT resourceId, const CString& resourceType, int count) override;
    int SetImage(const wchar_t* path, int count) override;

    // Draws the track line and the thumb into `g` with the bar at `origin`.
    void DrawRange(Graphics& g, CPoint origin) override;
};

}  // namespace LumoUI
