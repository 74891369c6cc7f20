// The colour wheel: a picture of colours (its skin image stretched over the control) with a
// small round marker. A press within 65 pixels of the centre moves the marker there and
// reports the colour drawn under it with MN_COLORCHANGED (lparam = COLORREF); a press on the
// marker also starts a drag, which follows the mouse in steps of more than 5 pixels and
// keeps the marker on the rim while the mouse is outside the wheel.
//
// The colour is the window's own pixel at the picked point, as the last paint pass drew it:
// whatever the wheel image (or anything drawn over it) shows there. Under the marker's own
// rings the wheel beneath them counts.
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API CirclePalette : public MControlFont {
public:
    // Picks farther than this from the centre are ignored.
    static constexpr int kRadius = 65;
    // While dragging, the mouse must leave this many pixels around the last pick.
    static constexpr int kDragStep = 5;
    // A drag outside the wheel puts the marker this far from the centre, where the wheel's
    // picture is fully drawn.
    static constexpr int kRimRadius = 64;

    CirclePalette(MObject* parent, UINT id, CRect rect, int visible, int enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    // A new rectangle puts the marker back at (100, 30) inside it.
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;

    // Picks the colour at `pt` (window coordinates) when it lies within 65 pixels of the
    // centre: the marker moves there and, when it moved, MN_COLORCHANGED reports the colour.
    // Always 0.
    int MoveThumbPos(CPoint pt);
    // Whole pixels (truncated) from the centre of the control to `pt`.
    int GetDistanse(CPoint pt) const;

    // Shows `colour`, chosen elsewhere, on the wheel: the marker moves to where a wheel of
    // hues (0 degrees to the right, growing counter-clockwise) and saturations (none at the
    // centre, full at the rim) has the colour's hue and saturation; its brightness does not
    // count. Reports nothing. The colour of the wheel's own last pick leaves the marker where
    // that pick put it.
    void SetSelectColor(COLORREF colour);
    COLORREF GetSelectColor() const { return color_; }
    CRect GetThumbRect() const { return marker_; }
    CPoint GetLastPoint() const { return last_; }
    int GetState() const { return state_; }

private:
    void PlaceMarkerAtStart();
    // The point on the rim in the direction of `pt`.
    CPoint OnRim(CPoint pt) const;
    // The colour the window shows at `pt`; the colour kept when nothing was drawn there yet.
    COLORREF PixelAt(CPoint pt);

    int state_ = 0;  // 0 normal, 1 over the marker, 2 dragging it
    CRect marker_;
    CRect drawnMarker_;  // where the last paint drew the marker's rings
    COLORREF color_ = RGB(255, 0, 0);
    bool picked_ = false;  // the marker is where the pointer picked color_
    CPoint last_;
};

}  // namespace LumoUI
