/*
 * Base scroll model. The setters store maximum, position, page and step, then call SetRange, which
 * derived bars override to place the thumb; OnMessage turns its codes into a MoveRange of one
 * step.
 */
#include "lumoui/core/m_scroll.h"

#include <algorithm>

namespace LumoUI {

MScroll::MScroll(MObject* parent, UINT id, CRect rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1) {}

void MScroll::DrawControl(HDC&, CRect) {}

LRESULT MScroll::OnMessage(UINT, UINT code, UINT, LPARAM lparam) {
    if (lparam != 2) {
        return 0;
    }
    if (code == 1 || code == 3) {
        MoveRange(-step_);
    } else if (code == 2 || code == 4) {
        MoveRange(step_);
    }
    return 0;
}

void MScroll::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    if (autoPage_) {
        page_ = 0;  // derived again for the new length
        autoPage_ = false;
    }
    SetRange();
}

int MScroll::MoveRange(int) {
    return 0;
}

int MScroll::SetRange() {
    return 0;
}

int MScroll::SetRangeEx() {
    return 0;
}

void MScroll::SetScrollMaxRange(int maximum) {
    max_ = maximum;
    if (autoPage_) {
        page_ = 0;
        autoPage_ = false;
    }
    SetRange();
}

void MScroll::SetScrollCurrentPos(int position) {
    // Stored as given, without clamping.
    pos_ = position;
    SetRange();
}

void MScroll::SetScrollCurrentPosEx(int position) {
    pos_ = position;
    SetRangeEx();
}

void MScroll::SetScrollSize(int page, int step) {
    // Zero keeps the current page or step, so SetScrollInfo can change only one of them.
    if (page != 0) {
        page_ = page;
        autoPage_ = false;
    }
    if (step != 0) {
        step_ = step;
    }
}

void MScroll::SetScrollInfo(int maximum, int position, int page, int step) {
    max_ = maximum;
    pos_ = position;
    SetScrollSize(page, step);
    SetRange();
}

void MScroll::SetScrollFinalPos() {
    // The position becomes the maximum itself, not the maximum less a page.
    SetScrollCurrentPos(max_);
}

int MScroll::ScrollRow(int rows) {
    // Clamped to 0 ... maximum, where a negative maximum counts as 0. Example: position 95, step
    // 10, maximum 100, one row gives 105, clamped to 100, and 1 is returned; the next call stays
    // at 100 and gives 0.
    const int moved = std::clamp(pos_ + rows * step_, 0, std::max(0, max_));
    if (moved == pos_) {
        return 0;
    }
    pos_ = moved;
    SetRange();
    return 1;
}

}  // namespace LumoUI
