// The scroll bar model of a container: maximum, position, page and step, and the thumb that
// shows them. It draws nothing and takes no mouse input of its own; the vertical and
// horizontal bars of the controls build on it, and a container (MPanel) sees its bars through
// it.
//
// A bar that moves its thumb tells its parent MN_POSCHANGED (position, 0). Setting the
// position from code (SetScrollCurrentPos ...) tells nothing and does not repaint: the caller
// repaints what it scrolled.
#pragma once

#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API MScroll : public MControlFont {
public:
    MScroll(MObject* parent, UINT id, CRect rect, int visible);

    void DrawControl(HDC& dc, CRect clip) override;
    // Codes 1 and 3 with lparam 2 step back, 2 and 4 with lparam 2 step forward (what arrow
    // buttons would send; the bars have none).
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    // Stores the rectangle, then SetRange (a derived page is derived again).
    void SetControlRect(CRect rect) override;

    // Moves the thumb by `delta` pixels; the distance moved (0 here).
    virtual int MoveRange(int delta);
    // Recomputes the thumb from the position (nothing here).
    virtual int SetRange();
    // The same with the position counted against the maximum less the bar's length.
    virtual int SetRangeEx();

    int GetScrollMaxRange() const { return max_; }
    int GetScrollCurrentPos() const { return pos_; }
    int GetScrollStep() const { return step_; }
    int GetScrollPage() const { return page_; }
    // A derived page is dropped and derived again.
    void SetScrollMaxRange(int maximum);
    void SetScrollCurrentPos(int position);
    void SetScrollCurrentPosEx(int position);
    // A non-zero page ends the derived page; a non-zero step replaces the step.
    void SetScrollSize(int page, int step);
    void SetScrollInfo(int maximum, int position, int page, int step);
    // The position at the end.
    void SetScrollFinalPos();
    // Position +- rows * step within 0 ... maximum; 1 when it moved.
    int ScrollRow(int rows);

    // 0 normal, 1 thumb hovered, 2 dragging.
    int GetState() const { return state_; }
    // Whether the page is smaller than the maximum (the bar can move).
    bool IsScrollable() const { return scrollable_; }
    // True while MoveRange tells the parent of a move.
    bool IsChangeing() const { return changing_; }
    // The thumb, in the coordinates of the bar's rectangle.
    CRect GetThumbRect() const { return thumb_; }

protected:
    int state_ = 0;
    bool mouseInside_ = false;
    bool scrollable_ = false;
    int arrowSize_ = 0;  // no arrow buttons are made
    int max_ = 1000;
    int pos_ = 0;
    int page_ = 0;  // 0: derived from the bar
    int step_ = 10;
    CRect thumb_;
    bool autoPage_ = false;
    bool changing_ = false;
    int anchor_ = -1;  // where a drag holds the thumb, -1 without one
};

}  // namespace LumoUI
