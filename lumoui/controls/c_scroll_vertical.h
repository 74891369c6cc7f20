// The vertical scroll bar of a container (identifier 1), 7 pixels wide along its right edge,
// laid out by MPanel. Every container gets it through the core's scroll bar factory, with
// which its source file registers it. It can stand alone too.
//
// The thumb is dragged; a press on the track beside the thumb moves it by one page towards
// the press. Moves of the thumb notify MN_POSCHANGED (position, 0). The image is a strip of
// four frames side by side (0 track, 1 thumb hovered, 2 thumb); the bar draws nothing while
// the page covers the whole range.
#pragma once

#include "lumoui/controls/axis_scroll_bar.h"

namespace LumoUI {

class LUMOUI_API CScrollVertical : public AxisScrollBar {
public:
    static constexpr int kFrames = 4;

    CScrollVertical(MObject* parent, UINT id, CRect rect, int visible);

    // The window's scroll bar image: the toolkit's resource, or "img_scroll_v.png".
    void InitControl(PaintManager* manager) override;
    int SetImage(UINT resourceId, const CString& resourceType, int count) override;
    int SetImage(const wchar_t* path, int count) override;
    int SetRangeEx() override;

    // Draws the track and the thumb into `g` with the bar at `origin` (the cache's corner).
    void DrawRange(Graphics& g, CPoint origin) override;
};

}  // namespace LumoUI
