// What the vertical and the horizontal scroll bar share, along the axis each lies on: the
// thumb laid out from the position, its drag, the page step of a press on the track beside it,
// the hover and drag states, and the cached drawing. Each bar says how it draws itself.
//
// Moves of the thumb notify MN_POSCHANGED (position, 0); the bar draws nothing while the page
// covers the whole range.
#pragma once

#include "lumoui/core/m_scroll.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/image.h"

namespace LumoUI {

class LUMOUI_API AxisScrollBar : public MScroll {
public:
    void DrawControl(HDC& dc, CRect clip) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    int MoveRange(int delta) override;
    int SetRange() override;

    // Draws the bar into `g` with the bar at `origin` (the cache's corner).
    virtual void DrawRange(Graphics& g, CPoint origin) = 0;

protected:
    AxisScrollBar(MObject* parent, UINT id, CRect rect, int visible, bool vertical);

    // The thumb for the position counted against `scale`.
    int LayOut(long long scale);
    // Frame `source` over `dest` in three slices along the bar: the ends (6 pixels) unscaled,
    // the middle stretched.
    void DrawSlices(Graphics& g, const Image* image, const CRect& source, const CRect& dest) const;

private:
    int Along(CPoint pt) const { return vertical_ ? pt.y : pt.x; }
    int Start(const CRect& r) const { return vertical_ ? r.top : r.left; }
    int End(const CRect& r) const { return vertical_ ? r.bottom : r.right; }
    int Length(const CRect& r) const { return End(r) - Start(r); }
    // A new state (hover, drag) shows at once.
    void ShowState(int state);

    const bool vertical_;
};

}  // namespace LumoUI
