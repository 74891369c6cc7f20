// A level bar: a track with the part up to the level filled. With a skin image (two bands
// stacked, as the slider's track: the filled band above the empty one) the bands are drawn
// stretched; without one, plain colours. A left button release on it notifies MN_CLICKED.
#pragma once

#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API MLevelCtrl : public MControlFont {
public:
    MLevelCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlEnabled(int enabled) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;

    // The level; shown limited to the range. A change repaints.
    void SetLevelValue(int value);
    int GetLevelValue() const { return value_; }
    // The range (a reversed one is put in order); an empty range shows nothing filled.
    void SetRangeValue(int minimum, int maximum);
    int GetMinValue() const { return minimum_; }
    int GetMaxValue() const { return maximum_; }
    // The filled width in pixels for the control's width.
    int FilledWidth() const;

private:
    int value_ = 0;
    int minimum_ = 0;
    int maximum_ = 100;
};

}  // namespace LumoUI
