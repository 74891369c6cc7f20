/*
 * Holds the machinery the row lists share. The row count sets the panel's virtual height (count ×
 * rowHeight_), and ViewRange turns the bar's position into a pixel offset and the rows in view.
 * Drawing renders only those rows into a cache, which is then copied out. Row changes hold the
 * recursive rowsLock_, but the editor is hidden outside it. Each structural change ends in
 * RowsChanged or RowsAppended, so the bar and the repaint follow.
 */
#include "lumoui/controls/row_list_panel.h"

#include <algorithm>

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/notifications.h"

namespace LumoUI {

RowListPanel::RowListPanel(MObject* parent, UINT id, CRect rect, int visible, int rowHeight)
    : MPanel(parent, id, rect, visible), rowHeight_(rowHeight) {}

RowListPanel::~RowListPanel() = default;

// --- rows ---

int RowListPanel::GetItemCount() const {
    RowsLock lock(rowsLock_);
    return static_cast<int>(RowCount());
}

// Gives -1 for a list that is still empty. Scrolled runs only if the bar really moved, so an open
// edit is not ended for nothing.
int RowListPanel::RowsAppended(bool toEnd) {
    const int count = GetItemCount();
    SetVirtualHeight(count * rowHeight_);
    MScroll* bar = GetScrollVertical();
    const int old = bar->GetScrollCurrentPos();
    if (toEnd) {
        bar->SetScrollFinalPos();
    } else {
        bar->SetScrollCurrentPos(0);
    }
    if (bar->GetScrollCurrentPos() != old) {
        Scrolled();
    }
    UpdateControl(1, 0);
    return count - 1;
}

void RowListPanel::RowsChanged() {
    SetVirtualHeight(GetItemCount() * rowHeight_);
    UpdateControl(1, 0);
}

int RowListPanel::SetCurSel(int index) {
    // -1 clears the selection; with 3 rows, index 3 gives 0 and keeps the selection.
    if (index < -1 || index >= GetItemCount()) {
        return 0;
    }
    if (index == selection_) {
        return 1;
    }
    selection_ = index;
    UpdateControl(1, 0);
    return 1;
}

void RowListPanel::DropEdit() {
    // The editor is hidden without reading its text, so what was typed is discarded and no
    // MN_EDITEND is sent.
    if (edited_ >= 0) {
        edited_ = -1;
        focused_ = 0;
        if (editor_) {
            editor_->HideEdit();
        }
    }
}

int RowListPanel::DeleteItem(int index) {
    bool dropEdit = false;
    {
        RowsLock lock(rowsLock_);
        if (!Valid(index)) {
            return 0;
        }
        hover_ = -1;
        selection_ = -1;
        dropEdit = edited_ == index;  // the edited row is gone: what was typed has nowhere to go
        // Rows below the deleted one move up, and the edit index follows: edited 5, delete 2,
        // edited becomes 4.
        if (edited_ > index) {
            --edited_;
        }
        EraseRow(static_cast<size_t>(index));
    }
    // Outside the rows' lock: hiding the edit window sends the window its messages, whose
    // handling locks the window's layers, which come before the rows in the lock order.
    if (dropEdit) {
        DropEdit();
    }
    RowsChanged();
    return 1;
}

int RowListPanel::DeleteAllItems() {
    DropEdit();  // before the rows' lock, as in DeleteItem
    {
        RowsLock lock(rowsLock_);
        ClearRows();
        hover_ = -1;
        selection_ = -1;
        first_ = -1;
        last_ = -1;
    }
    RowsChanged();  // hides the bar, maximum 0
    return 1;
}

void RowListPanel::SwapItem(int a, int b) {
    RowsLock lock(rowsLock_);
    if (!Valid(a) || !Valid(b) || a == b) {
        return;
    }
    SwapRows(static_cast<size_t>(a), static_cast<size_t>(b));
    // The edit index follows its row; hover and selection stay as numbers.
    if (edited_ == a) {
        edited_ = b;
    } else if (edited_ == b) {
        edited_ = a;
    }
}

int RowListPanel::EnsureVisible(int index) {
    const int count = GetItemCount();
    if (index < 0 || index >= count) {
        return 0;
    }
    // Kept in 64 bits because count × rowHeight_ could overflow int; a result of 0 or less means
    // everything fits.
    const long long overhang = static_cast<long long>(count) * rowHeight_ - rect_.Height();
    MScroll* bar = GetScrollVertical();
    const int maximum = bar->GetScrollMaxRange();
    if (!enableScroll_ || overhang <= 0 || maximum < 1) {
        return 0;
    }
    const ListViewRange view = ViewRange();
    const long long top = static_cast<long long>(index) * rowHeight_;
    long long target = 0;
    // A row above the view is aligned to the top, a row below it to the bottom: view 100 high,
    // rows 30, offset 0, index 5 gives top 150 and target 80.
    if (top < view.offset) {
        target = top;
    } else if (top + rowHeight_ > view.offset + rect_.Height()) {
        target = top + rowHeight_ - rect_.Height();
    } else {
        return 0;
    }
    // The smallest position whose offset reaches the target.
    const long long position = (std::min(target, overhang) * maximum + overhang - 1) / overhang;
    bar->SetScrollCurrentPos(static_cast<int>(std::min<long long>(position, maximum)));
    Scrolled();
    UpdateControl(1, 0);
    bar->UpdateControl(1, 0);
    return 1;
}

void RowListPanel::SetItemHeight(int height) {
    // Kept at 1 or more, since RowAt divides by it.
    rowHeight_ = std::max(1, height);
    RowsChanged();
}

// --- geometry ---

void RowListPanel::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);  // drops the virtual height
    // The virtual height is therefore set again from the rows.
    SetVirtualHeight(GetItemCount() * rowHeight_);
}

ListViewRange RowListPanel::ViewRange() const {
    const MScroll* bar = GetScrollVertical();
    return ComputeListViewRange(GetItemCount(), rowHeight_, rect_.Height(),
                                bar->GetScrollCurrentPos(), bar->GetScrollMaxRange());
}

int RowListPanel::RowAt(CPoint content) const {
    // The test is made in view pixels, so points in the scroll bar's strip or outside the view
    // give -1; the row itself comes from the content point.
    const CPoint shown(content.x, content.y - ViewRange().offset);
    if (shown.x < rect_.left || shown.x >= rect_.left + ContentWidth() || shown.y < rect_.top ||
        shown.y >= rect_.bottom) {
        return -1;
    }
    const int index = (content.y - rect_.top) / rowHeight_;
    RowsLock lock(rowsLock_);
    return Valid(index) ? index : -1;
}

CRect RowListPanel::RowWindowRect(int index) const {
    // In the window: also moved by the scrolling of the containers the list lies in.
    const CRect list = WindowRectOf(*this);
    const int top = list.top + index * rowHeight_ - ViewRange().offset;
    return CRect(list.left, top, list.left + ContentWidth(), top + rowHeight_);
}

// --- mouse and wheel ---

void RowListPanel::SetHover(int hover) {
    if (hover != hover_) {
        hover_ = hover;
        UpdateControl(1, 0);
    }
}

int RowListPanel::OnControlMouseMove(UINT, CPoint pt) {
    // Stored in view pixels, so that Scrolled can find the row under a mouse that rests while the
    // list moves; a disabled list shows no hover.
    mouse_ = CPoint(pt.x, pt.y - ViewRange().offset);
    mouseInside_ = rect_.PtInRect(mouse_);
    SetHover(enabled_ && mouseInside_ ? RowAt(pt) : -1);
    return mouseInside_ ? 1 : 0;
}

void RowListPanel::Scrolled() {
    if (edited_ >= 0) {
        HideEdit(1);
    }
    // The row now under a mouse that did not move.
    if (mouseInside_ && enabled_) {
        // Adds the new offset back to get content coordinates for RowAt.
        SetHover(RowAt(CPoint(mouse_.x, mouse_.y + ViewRange().offset)));
    }
}

int RowListPanel::OnControlScroll(int, UINT direction, CPoint) {
    // A disabled list, or one whose rows all fit, does not take the wheel.
    if (!enableScroll_ || GetItemCount() * rowHeight_ <= rect_.Height()) {
        return 0;
    }
    MScroll* bar = GetScrollVertical();
    const int old = bar->GetScrollCurrentPos();
    // Each notch moves ten steps, down for direction 1 and up otherwise, clamped to 0..maximum; a
    // move that changes nothing gives 0.
    const int distance = 10 * bar->GetScrollStep();
    const int moved = std::clamp(old + (direction == 1 ? distance : -distance), 0,
                                 std::max(0, bar->GetScrollMaxRange()));
    if (moved == old) {
        return 0;
    }
    bar->SetScrollCurrentPos(moved);
    Scrolled();
    UpdateControl(1, 0);
    bar->UpdateControl(1, 0);
    return 1;
}

LRESULT RowListPanel::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // Position changes from children 1 and 2 act as a scroll and are then passed on to the panel.
    if ((id == 1 || id == 2) && code == MN_POSCHANGED) {
        Scrolled();
        UpdateControl(1, 0);
    }
    return MPanel::OnMessage(id, code, wparam, lparam);
}

int RowListPanel::SetControlFocus(int focus) {
    // Losing the focus forces the edit to end, storing any change.
    if (focus == 0 && enabled_) {
        HideEdit(1);
        UpdateControl(1, 0);
    }
    return MPanel::SetControlFocus(focus);
}

// --- editing in place ---

void RowListPanel::HideEdit(int force) {
    if (edited_ == selection_ && force == 0) {
        return;  // a press on the edited row keeps the editor open
    }
    focused_ = 0;
    // focused_ is cleared even when no edit is open.
    if (edited_ < 0 || !editor_) {
        return;
    }
    const int row = edited_;
    // Reset before the editor is hidden, so a reentrant call from the messages that hiding sends
    // finds no edit and returns.
    edited_ = -1;
    const CString text = editor_->GetEditText();
    const bool untouched = text == editor_->GetOriginalText();  // also after Escape
    editor_->HideEdit();
    EditClosed();
    // Unchanged text, or text the list refuses, ends the edit silently.
    if (untouched || !StoreEdit(row, text)) {
        return;
    }
    SendMessageW(MN_EDITEND, static_cast<UINT>(row), row);
    UpdateControl(1, 0);
}

// --- drawing ---

void RowListPanel::RenderCache(HDC& dc, const ListViewRange& view) {
    const int width = rect_.Width();
    // The cache may be taller than the view; the background is copied in at copyOffset, the part
    // that will be shown.
    UpdateMemDC(dc, width, view.cacheHeight);
    HDC& cache = MemDC();
    // What lies beneath the list, where the cache is shown.
    cache.BitBlt(0, view.copyOffset, width, rect_.Height(), dc, rect_.left, rect_.top);
    RowsLock lock(rowsLock_);
    // With no rows, only the background stays in the cache and no rows are marked as drawn.
    if (RowCount() == 0) {
        first_ = last_ = -1;
        return;
    }
    first_ = view.first;
    last_ = view.last;
    Graphics g(cache);
    g.SetTextRenderingHint(renderingHint_);
    DrawRows(g, view, ControlTextFont(*this));
}

void RowListPanel::DrawControl(HDC& dc, CRect) {
    if (rect_.IsRectEmpty()) {
        return;
    }
    // While GetUpdate() is nonzero, the last cache is shown again at its stored offset; otherwise
    // it is rebuilt and the offset saved.
    if (!GetUpdate()) {
        const ListViewRange view = ViewRange();
        copyOffset_ = view.copyOffset;
        RenderCache(dc, view);
    }
    // The panel draws its scroll bar over the rows.
    dc.BitBlt(rect_.left, rect_.top, rect_.Width(), rect_.Height(), MemDC(), 0, copyOffset_);
}

}  // namespace LumoUI
