/*
 * A scrolling panel of text rows, each with a data value and an optional image index, all
 * rowHeight_ tall; Changed sets the panel's virtual height to count × height. selection_, hover_,
 * pressed_ and edited_ are row indices, with -1 for none, and inserts, deletes and swaps move the
 * selection along with its row. A press selects the row and notifies MN_PRESSED, and a release on
 * the same row notifies MN_CLICKED. Renaming puts a CEditWindow over the selected row, and
 * HideEdit writes its text back, notifying MN_EDITEND when it changed.
 */
#include "lumoui/controls/m_list_box.h"

#include <algorithm>

#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

constexpr int kTextIndent = 10;

bool Valid(int index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count;
}

}  // namespace

MListBox::MListBox(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible) {
    dblClk_ = 1;
}

MListBox::~MListBox() = default;

const wchar_t* MListBox::GetClassNameW() const {
    return L"MListBox";
}

// --- rows ---

void MListBox::Changed() {
    // Called after any change to the row count or row height, so the scroll range follows.
    SetVirtualHeight(GetCount() * rowHeight_);
    UpdateControl(1, 0);
}

int MListBox::AddString(const wchar_t* text, uintptr_t data, int image) {
    return InsertString(-1, text, data, image);
}

int MListBox::InsertString(int index, const wchar_t* text, uintptr_t data, int image) {
    // Any index outside 0..count-1, including -1 and count, appends; the index actually used is
    // returned. A selection at or after that index moves down: selection 2, insert at 1, selection
    // 3.
    if (!Valid(index, rows_.size())) {
        index = GetCount();
    }
    rows_.insert(rows_.begin() + index, Row{text != nullptr ? text : L"", data, image});
    if (selection_ >= index) {
        ++selection_;
    }
    Changed();
    return index;
}

int MListBox::DeleteString(int index) {
    if (!Valid(index, rows_.size())) {
        return 0;
    }
    // Renaming of this row is ended first, so its edited text lands in the row before the row is
    // erased.
    if (edited_ == index) {
        HideEdit(1);
    }
    rows_.erase(rows_.begin() + index);
    if (selection_ == index) {
        selection_ = -1;
    } else if (selection_ > index) {
        --selection_;
    }
    // Hover is cleared because the rows below the deleted one have moved up.
    hover_ = -1;
    Changed();
    return 1;
}

void MListBox::ResetContent() {
    HideEdit(1);
    rows_.clear();
    selection_ = hover_ = pressed_ = -1;
    Changed();
}

CString MListBox::GetText(int index) const {
    return Valid(index, rows_.size()) ? rows_[static_cast<size_t>(index)].text : CString();
}

int MListBox::SetText(int index, const wchar_t* text) {
    if (!Valid(index, rows_.size())) {
        return 0;
    }
    rows_[static_cast<size_t>(index)].text = text != nullptr ? text : L"";
    UpdateControl(1, 0);
    return 1;
}

uintptr_t MListBox::GetItemData(int index) const {
    return Valid(index, rows_.size()) ? rows_[static_cast<size_t>(index)].data : 0;
}

int MListBox::SetItemData(int index, uintptr_t data) {
    if (!Valid(index, rows_.size())) {
        return 0;
    }
    rows_[static_cast<size_t>(index)].data = data;
    return 1;
}

int MListBox::FindItemData(uintptr_t data) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].data == data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int MListBox::SwapItems(int first, int second) {
    if (!Valid(first, rows_.size()) || !Valid(second, rows_.size())) {
        return 0;
    }
    std::swap(rows_[static_cast<size_t>(first)], rows_[static_cast<size_t>(second)]);
    // The selection follows its row to the new place.
    if (selection_ == first) {
        selection_ = second;
    } else if (selection_ == second) {
        selection_ = first;
    }
    UpdateControl(1, 0);
    return 1;
}

int MListBox::SetCurSel(int index) {
    const int old = selection_;
    // Any invalid index, -1 included, clears the selection. The previous selection is returned,
    // and nothing is notified.
    selection_ = Valid(index, rows_.size()) ? index : -1;
    if (old != selection_) {
        UpdateControl(1, 0);
    }
    return old;
}

void MListBox::SetItemHeight(int height) {
    // Kept at 1 or more, so the division in RowAt never divides by zero.
    rowHeight_ = std::max(1, height);
    Changed();
}

void MListBox::SetColors(ARGB hover, ARGB selection) {
    hoverColor_ = hover;
    selectColor_ = selection;
    UpdateControl(1, 0);
}

// --- geometry ---

int MListBox::RowAt(CPoint pt) const {
    // Points left, right or above the rect give -1, as do rows past the last. With top 100, height
    // 30 and y 165: (65)/30 = row 2.
    if (pt.x < rect_.left || pt.x >= rect_.right || pt.y < rect_.top) {
        return -1;
    }
    const int index = (pt.y - rect_.top) / rowHeight_;
    return Valid(index, rows_.size()) ? index : -1;
}

CRect MListBox::RowRect(int index) const {
    // Window coordinates, shifted up by the scroll offset when the rows do not fit.
    const int top = rect_.top + index * rowHeight_ - (ContentFits() ? 0 : GetScrollOffsetY());
    return CRect(rect_.left, top, rect_.right, top + rowHeight_);
}

// --- mouse ---

int MListBox::OnControlMouseMove(UINT, CPoint pt) {
    // y is clamped to the last row of the rect, so only x decides the rect test for points below
    // it, and RowAt then rejects rows past the last. Returns 1 while over a row.
    const int hover =
        enabled_ && rect_.PtInRect(CPoint(pt.x, std::min(pt.y, rect_.bottom - 1))) ? RowAt(pt) : -1;
    if (hover != hover_) {
        hover_ = hover;
        UpdateControl(1, 0);
    }
    return hover >= 0 ? 1 : 0;
}

int MListBox::OnControlLButtonDown(UINT flags, CPoint pt) {
    if (!enabled_) {
        return 1;
    }
    // Hover is refreshed from the point, since the press may arrive without a move before it.
    OnControlMouseMove(flags, pt);
    pressed_ = hover_;
    // Pressing another row ends renaming; pressing the renamed row keeps the editor open.
    if (hover_ != selection_ && edited_ >= 0) {
        HideEdit(1);
    }
    // A press on empty space clears the selection, and MN_PRESSED then carries -1 cast to UINT.
    SetCurSel(hover_);
    SendMessageW(MN_PRESSED, static_cast<UINT>(hover_), 0);
    return 1;
}

int MListBox::OnControlLButtonUp(UINT, CPoint pt) {
    const int row = RowAt(pt);
    // It is a click only when the release lands on the row that was pressed.
    const bool clicked = enabled_ && row >= 0 && row == pressed_;
    pressed_ = -1;
    if (clicked) {
        SendMessageW(MN_CLICKED, static_cast<UINT>(row), 0);
    }
    return 1;
}

int MListBox::OnControlLButtonDblClk(UINT, CPoint pt) {
    const int row = RowAt(pt);
    pressed_ = row;  // the release that follows is a click too
    if (enabled_ && row >= 0) {
        SendMessageW(MN_DBLCLK, static_cast<UINT>(row), 0);
    }
    return 1;
}

int MListBox::OnControlRButtonUp(UINT flags, CPoint pt) {
    if (!enabled_) {
        return 1;
    }
    OnControlMouseMove(flags, pt);
    // A right release on a row selects it and notifies MN_RCLICK; on empty space it does nothing.
    if (hover_ >= 0) {
        SetCurSel(hover_);
        SendMessageW(MN_RCLICK, static_cast<UINT>(hover_), 0);
    }
    return 1;
}

int MListBox::OnControlScroll(int kind, UINT direction, CPoint pt) {
    // Scrolling ends renaming, as the editor is placed once and does not follow its row.
    HideEdit(1);
    return MPanel::OnControlScroll(kind, direction, pt);
}

LRESULT MListBox::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // A position change reported by child 1 or 2 ends renaming and repaints before the panel
    // handles the message.
    if ((id == 1 || id == 2) && code == MN_POSCHANGED) {
        HideEdit(1);
        UpdateControl(1, 0);
    }
    return MPanel::OnMessage(id, code, wparam, lparam);
}

int MListBox::SetControlFocus(int focus) {
    if (focus == 0 && enabled_) {
        HideEdit(1);
    }
    return MPanel::SetControlFocus(focus);
}

// --- renaming ---

void MListBox::ShowEdit() {
    // Renaming needs renaming_ on, an enabled box and a selected row. The editor is created once,
    // with a 64-character limit, and sits over the text area, past the image column. Row height
    // 30, font 12: the editor is 18 tall and 6 below the row's top.
    if (!renaming_ || !enabled_ || !Valid(selection_, rows_.size())) {
        return;
    }
    if (!editor_) {
        editor_ = std::make_unique<CEditWindow>(this);
        editor_->SetLimitText(64);
        editor_->SetColors(RGB(6, 24, 53), textColor_.ToCOLORREF());
    }
    edited_ = selection_;
    CRect place = RowRect(edited_);
    place.left += kTextIndent - 3 + (images_ != nullptr ? rowHeight_ : 0);
    place.right -= kTextIndent;
    const int height = fontSize_ + 6;
    place.top += (rowHeight_ - height) / 2;
    place.bottom = place.top + height;
    focused_ = 1;
    editor_->ShowEdit(place, rows_[static_cast<size_t>(edited_)].text);
}

void MListBox::HideEdit(int force) {
    if (edited_ < 0 || !editor_) {
        return;
    }
    // Without force, the editor stays open while its row is still selected.
    if (edited_ == selection_ && force == 0) {
        return;
    }
    focused_ = 0;
    const int row = edited_;
    edited_ = -1;
    editor_->HideEdit();
    const CString text = editor_->GetEditText();
    // The text is written back only if the row still exists and the text changed; MN_EDITEND
    // carries the row in both wparam and lparam. Unchanged text notifies nothing.
    if (Valid(row, rows_.size()) && text != rows_[static_cast<size_t>(row)].text) {
        rows_[static_cast<size_t>(row)].text = text;
        SendMessageW(MN_EDITEND, static_cast<UINT>(row), row);
        UpdateControl(1, 0);
    }
}

// --- drawing ---

void MListBox::DrawRow(HDC& dc, int index, CRect place) {
    // Selection colour wins over hover. An image sits in a column rowHeight_ wide at the indent,
    // centred vertically, and the text follows it, ended by an ellipsis and grey while disabled.
    // The Graphics object lives in its own block, so it is gone before the text is drawn on the
    // same dc.
    const Row& row = rows_[static_cast<size_t>(index)];
    {
        Graphics g(dc);
        if (index == selection_) {
            g.FillRectangle(Color(selectColor_), place);
        } else if (index == hover_) {
            g.FillRectangle(Color(hoverColor_), place);
        }
        if (images_ != nullptr && row.image >= 0) {
            const CSize icon = images_->GetIconSize(row.image);
            images_->DrawItemIcon(g, row.image, place.left + kTextIndent,
                                  place.top + (place.Height() - icon.cy) / 2);
        }
    }
    CRect text = place;
    text.left += kTextIndent + (images_ != nullptr ? rowHeight_ : 0);
    text.right -= kTextIndent;
    dc.SelectFont(GetGDIFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(enabled_ ? textColor_.ToCOLORREF() : RGB(128, 128, 128));
    dc.DrawText(row.text, text, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void MListBox::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        HDC& cache = MemDC();
        // Drawing starts at the first row reached by the scroll offset and stops at the first row
        // whose top is past the bottom. While a scroll bar shows, rows are narrowed by
        // kScrollThickness.
        const int scroll = ContentFits() ? 0 : GetScrollOffsetY();
        const int first = std::max(0, scroll / rowHeight_);
        for (int i = first; i < GetCount(); ++i) {
            CRect place = RowRect(i);
            place.OffsetRect(-rect_.left, -rect_.top);
            if (place.top >= rect_.Height()) {
                break;
            }
            if (!ContentFits()) {
                place.right -= kScrollThickness;  // room for the bar
            }
            const int saved = cache.SaveDC();
            cache.IntersectClipRect(CRect(0, 0, rect_.Width(), rect_.Height()));
            DrawRow(cache, i, place);
            cache.RestoreDC(saved);
        }
    }
    CopyMemDC(dc);  // the panel draws its scroll bar over the rows
}

const Bitmap* MListBox::GetControlDropBitmap() {
    // The selected row drawn alone over a semi-transparent fill, for dragging; null without a
    // selection.
    if (!Valid(selection_, rows_.size())) {
        return nullptr;
    }
    dragImage_.Create(rect_.Width(), rowHeight_);
    dragImage_.Clear(0xC0091320);
    HDC dc(dragImage_);
    DrawRow(dc, selection_, CRect(0, 0, rect_.Width(), rowHeight_));
    return &dragImage_;
}

LUMOUI_REGISTER_CONTROL(MListBox)

}  // namespace LumoUI
