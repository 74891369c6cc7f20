/*
 * Holds the drop-down's rows in a vector guarded by a mutex and draws only the rows from first_ to
 * last_, which UpdateVisibleRows derives from the scroll offset. Every change of rows, size or
 * scroll position goes through SetContentHeight or UpdateVisibleRows before a repaint. Mouse,
 * wheel and key handlers move hover_, directly or through Highlight, and a choice ends in Choose,
 * which reports the row as MN_CLICKED with kChosen. The public getters take the lock themselves,
 * so code that already holds itemsLock_ reads items_ directly instead.
 */
#include "lumoui/controls/c_combo_box_list.h"

#include <algorithm>
#include <cwctype>

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/notifications.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// The highlight leaves 2 pixels free on either side; the text starts a little further in.
constexpr int kFillInset = 2;
constexpr int kTextIndent = 6;

// Case folding for the typed-initial search, following towlower in the current C locale.
wchar_t Folded(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

}  // namespace

// The trailing enabled argument is unnamed and ignored; the pressed and hover fills both start as
// the manager's select colour.
CComboBoxList::CComboBoxList(MObject* parent, UINT id, CRect rect, int visible, int)
    : MPanel(parent, id, rect, visible),
      format_(MakeStringFormat(kSingleLineFormat, StringAlignmentNear, StringAlignmentCenter)),
      selectedBackColor_(Manager::GetSelectColor()),
      hoverBackColor_(Manager::GetSelectColor()) {}

// --- rows ---

int CComboBoxList::AddItem(const wchar_t* text, long data, const wchar_t* icon, Color color) {
    {
        // The lock is released before SetContentHeight, which calls GetCount and would otherwise
        // lock the same non-recursive mutex a second time.
        std::lock_guard guard(itemsLock_);
        items_.push_back(
            ComboItem{text != nullptr ? text : L"", icon != nullptr ? icon : L"", color, data, {}});
    }
    SetContentHeight();
    UpdateControl(1, 0);
    // The new row's index: 4 after the fifth row is added.
    return GetCount() - 1;
}

void CComboBoxList::SetItems(std::vector<ComboItem> items) {
    {
        std::lock_guard guard(itemsLock_);
        items_ = std::move(items);
    }
    // The old hover and pressed indices may point past the new rows, so both are cleared.
    hover_ = pressed_ = -1;
    SetContentHeight();
    UpdateControl(1, 0);
}

int CComboBoxList::DelAllItems() {
    {
        std::lock_guard guard(itemsLock_);
        items_.clear();
    }
    hover_ = pressed_ = -1;
    SetContentHeight();
    UpdateControl(1, 0);
    return 1;
}

int CComboBoxList::GetCount() const {
    std::lock_guard guard(itemsLock_);
    return static_cast<int>(items_.size());
}

CString CComboBoxList::GetItemText(int index) const {
    std::lock_guard guard(itemsLock_);
    return index >= 0 && index < static_cast<int>(items_.size())
               ? items_[static_cast<size_t>(index)].text
               : CString();
}

int CComboBoxList::GetListHeight() const {
    // Ten rows give 300 pixels.
    return GetCount() * kRowHeight;
}

void CComboBoxList::SetContentHeight() {
    // The bar shows exactly while the rows are taller than the list, with the rows' height as
    // its maximum.
    SetVirtualHeight(GetListHeight());
    UpdateVisibleRows();
}

void CComboBoxList::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    SetContentHeight();
}

void CComboBoxList::SetTextColor(Color color) {
    if (color == textColor_) {
        return;
    }
    MPanel::SetTextColor(color);
    UpdateControl(1, 0);
}

// --- geometry ---

int CComboBoxList::RowsWidth() const {
    const MScroll* bar = GetScrollVertical();
    return rect_.Width() - (bar != nullptr && bar->IsVisible() ? kScrollThickness : 0);
}

void CComboBoxList::UpdateVisibleRows() {
    const int count = GetCount();
    drawOffset_ = GetScrollOffsetY();
    // With no rows or no height, -1 marks that nothing is drawn or hit.
    if (count == 0 || rect_.Height() <= 0) {
        first_ = last_ = -1;
        return;
    }
    // With an offset of 45, a height of 120 and 10 rows, first is 45 / 30 = 1 and last is 165 / 30
    // = 5; a row partly in view at either end is included.
    first_ = std::min(drawOffset_ / kRowHeight, count - 1);
    last_ = std::min((drawOffset_ + rect_.Height()) / kRowHeight, count - 1);
}

CRect CComboBoxList::RowPlace(int index) const {
    // Rows are stacked from the top of the list and moved up by the scroll offset, so a row
    // scrolled off the top gets a top above rect_.top.
    const int top = rect_.top + index * kRowHeight - drawOffset_;
    return CRect(rect_.left, top, rect_.left + RowsWidth(), top + kRowHeight);
}

CRect CComboBoxList::GetRowRect(int index) const {
    return index >= 0 && index < GetCount() ? RowPlace(index) : CRect();
}

int CComboBoxList::RowAt(CPoint pt) const {
    // A point over the scroll bar's strip matches no row, and neither does any point while no rows
    // are in view.
    if (first_ < 0 || !rect_.PtInRect(pt) || pt.x >= rect_.left + RowsWidth()) {
        return -1;
    }
    // The first row in view that holds the point.
    for (int i = first_; i <= last_; ++i) {
        if (GetRowRect(i).PtInRect(pt)) {
            return i;
        }
    }
    return -1;
}

void CComboBoxList::EnsureVisible(int index) {
    MScroll* bar = GetScrollVertical();
    const int content = GetListHeight();
    const int view = rect_.Height();
    // There is nothing to scroll when the rows fit, when the index is out of range or when there
    // is no bar.
    if (index < 0 || index >= GetCount() || content <= view || bar == nullptr) {
        return;
    }
    const int top = index * kRowHeight;
    int offset = drawOffset_;
    // A row above the view is scrolled to the top, and a row below it is scrolled until it ends at
    // the bottom; a row wholly in view leaves the position alone.
    if (top < offset) {
        offset = top;
    } else if (top + kRowHeight > offset + view) {
        offset = top + kRowHeight - view;
    } else {
        return;
    }
    // The smallest position that gives this offset: offset = (content - view) * pos / max.
    const long long maximum = bar->GetScrollMaxRange();
    const long long range = content - view;
    // Rounding up keeps the resulting offset at or past the wanted one. With 10 rows (300) in a
    // view of 120, range is 180 and the maximum say 100; row 5 needs offset 60 and gets position
    // ceil(6000 / 180) = 34.
    const auto position = static_cast<int>((offset * maximum + range - 1) / range);
    bar->SetScrollCurrentPos(std::clamp(position, 0, static_cast<int>(maximum)));
    // The rows in view follow the new position before either repaint.
    UpdateVisibleRows();
    bar->UpdateControl(1, 0);
    UpdateControl(1, 0);
}

// --- highlight ---

void CComboBoxList::Highlight(int index, bool scroll) {
    const int count = GetCount();
    // Any index out of range, including -2 and below, clears the highlight.
    if (index < -1 || index >= count) {
        index = -1;
    }
    if (scroll) {
        EnsureVisible(index);
    }
    if (index != hover_) {
        hover_ = index;
        UpdateControl(1, 0);
    }
}

void CComboBoxList::SetHoverItem(int index) {
    Highlight(index, true);
}

void CComboBoxList::Choose(int index) {
    if (index >= 0 && index < GetCount()) {
        // wparam carries the row and lparam kChosen, which the drop-down window checks before it
        // takes the choice.
        SendMessageW(MN_CLICKED, static_cast<UINT>(index), kChosen);
    }
}

int CComboBoxList::FindByInitial(wchar_t c) const {
    std::lock_guard guard(itemsLock_);
    const int count = static_cast<int>(items_.size());
    const wchar_t wanted = Folded(c);
    // Tries count rows, starting just after the highlight and wrapping, so repeated presses of one
    // letter cycle through its rows; with no highlight it starts at row 0. An empty list runs the
    // loop zero times and gives -1.
    for (int step = 1; step <= count; ++step) {
        // With 5 rows and hover 3, the rows tried are 4, 0, 1, 2 and 3.
        const int i = ((hover_ < 0 ? -1 : hover_) + step) % count;
        const CString& text = items_[static_cast<size_t>(i)].text;
        if (!text.empty() && Folded(text[0]) == wanted) {
            return i;
        }
    }
    return -1;
}

// --- mouse ---

int CComboBoxList::OnMousePointChange(CPoint&) {
    // Leaves the point in window coordinates.
    return 0;
}

int CComboBoxList::OnControlMouseMove(UINT, CPoint pt) {
    lastPoint_ = pt;
    pointerInside_ = rect_.PtInRect(pt);
    int hover = -1;
    if (pointerInside_) {
        // The hovered row keeps the highlight while the point stays in it.
        hover = hover_ >= 0 && GetRowRect(hover_).PtInRect(pt) ? hover_ : RowAt(pt);
    }
    if (hover != hover_) {
        hover_ = hover;
        UpdateControl(1, 0);
    }
    // Claims the move only while the pointer is over the list.
    return pointerInside_ ? 1 : 0;
}

int CComboBoxList::OnControlLButtonDown(UINT flags, CPoint pt) {
    // Updates the hover first, so a press with no move before it still lands on the row under the
    // pointer.
    OnControlMouseMove(flags, pt);
    if (hover_ != pressed_) {
        pressed_ = hover_;
        UpdateControl(1, 0);
    }
    return 1;
}

int CComboBoxList::OnControlLButtonUp(UINT, CPoint pt) {
    const int pressed = pressed_;
    if (pressed < 0) {
        return 0;
    }
    // A release outside the list cancels the press without choosing.
    if (!rect_.PtInRect(pt)) {
        pressed_ = -1;
        UpdateControl(1, 0);
        return 1;
    }
    // The pressed row is chosen even when the release lands on another row inside the list.
    Choose(pressed);  // the parent may close the list: nothing of it is used afterwards
    return 1;
}

int CComboBoxList::OnControlScroll(int, UINT direction, CPoint) {
    MScroll* bar = GetScrollVertical();
    if (bar == nullptr || GetListHeight() <= rect_.Height()) {
        return 0;
    }
    const int old = bar->GetScrollCurrentPos();
    // Twice the bar's step: a step of 15 moves 30 per notch, kept between 0 and the bar's maximum.
    const int step = 2 * bar->GetScrollStep();
    const int moved =
        std::clamp(old + (direction == 1 ? step : -step), 0, bar->GetScrollMaxRange());
    if (moved != old) {
        bar->SetScrollCurrentPos(moved);
        UpdateVisibleRows();
        if (pointerInside_) {
            // Other rows now lie under the resting pointer.
            const int hover = RowAt(lastPoint_);
            // When the pointer rests over no row, for example below the last one, the old
            // highlight stays.
            hover_ = hover >= 0 ? hover : hover_;
        }
        bar->UpdateControl(1, 0);
        UpdateControl(1, 0);
    }
    return 1;
}

LRESULT CComboBoxList::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // Identifiers 1 and 2 are the panel's scroll bars; a drag of a bar moves the rows in view
    // before the notification goes on.
    if ((id == 1 || id == 2) && code == MN_POSCHANGED) {
        UpdateVisibleRows();
        UpdateControl(1, 0);
    }
    return MPanel::OnMessage(id, code, wparam, lparam);
}

// --- keys ---

int CComboBoxList::OnControlKeyDown(UINT vk, UINT, UINT) {
    const int count = GetCount();
    // A page is the number of whole rows the height holds, at least 1. A height of 120 gives 4, so
    // Page Down from row 2 highlights row 6, or the last row if there are fewer.
    const int page = std::max(1, rect_.Height() / kRowHeight);
    const int at = hover_;
    switch (vk) {
        case VK_UP:
            // With nothing highlighted, Up goes to the first row.
            Highlight(at < 0 ? 0 : std::max(0, at - 1), true);
            return 1;
        case VK_DOWN:
            // In an empty list this gives -1, which clears the highlight.
            Highlight(std::min(count - 1, at + 1), true);
            return 1;
        case VK_PRIOR:
            Highlight(std::max(0, at - page), true);
            return 1;
        case VK_NEXT:
            // With no highlight, Page Down counts from row 0.
            Highlight(std::min(count - 1, std::max(0, at) + page), true);
            return 1;
        case VK_HOME:
            Highlight(count > 0 ? 0 : -1, true);
            return 1;
        case VK_END:
            Highlight(count - 1, true);
            return 1;
        case VK_RETURN:
        case VK_SPACE:
            // Choose ignores -1, so Enter or Space with nothing highlighted does nothing.
            Choose(at);
            return 1;
        default:
            return 0;
    }
}

LRESULT CComboBoxList::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_CHAR || !visible_) {
        return 0;
    }
    const auto c = static_cast<wchar_t>(wparam);
    if (c <= L' ') {
        return 0;  // Enter, Space, Escape and the other controls are keys, not an initial
    }
    const int found = FindByInitial(c);
    if (found >= 0) {
        Highlight(found, true);
    }
    // A printable character is taken even when no row starts with it.
    return 1;
}

// --- drawing ---

void CComboBoxList::DrawControl(HDC& dc, CRect) {
    const int width = RowsWidth();
    const int height = rect_.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    // The rows are redrawn into the memory DC only when GetUpdate() returns false; otherwise its
    // last image is copied out again.
    if (!GetUpdate()) {
        UpdateMemDC(dc, width, height);
        // The window content under the list is copied in first, so the rows are drawn over the
        // real background.
        MemDC().BitBlt(0, 0, width, height, dc, rect_.left, rect_.top);
        UpdateVisibleRows();
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        const Font font = ControlTextFont(*this);
        // The lock stays held while drawing, because the items are used by reference and each
        // item's rect is stored.
        std::lock_guard guard(itemsLock_);
        for (int i = first_; i >= 0 && i <= last_; ++i) {
            ComboItem& item = items_[static_cast<size_t>(i)];
            item.rect = RowPlace(i);
            CRect row = item.rect;
            row.OffsetRect(-rect_.left, -rect_.top);
            // A row that is both pressed and hovered takes the pressed colour.
            const bool filled = i == pressed_ || i == hover_;
            if (filled) {
                g.FillRectangle(i == pressed_ ? selectedBackColor_ : hoverBackColor_,
                                CRect(kFillInset, row.top, width - kFillInset, row.bottom));
            }
            // The text is inset 6 pixels from each side of the row.
            const RectF text(
                static_cast<float>(row.left + kTextIndent), static_cast<float>(row.top),
                static_cast<float>(row.Width() - 2 * kTextIndent), static_cast<float>(kRowHeight));
            g.DrawString(item.text, font, text, format_, filled ? highlightTextColor_ : textColor_);
        }
    }
    dc.BitBlt(rect_.left, rect_.top, width, height, MemDC(), 0, 0);
}

LUMOUI_REGISTER_CONTROL(CComboBoxList)

}  // namespace LumoUI
