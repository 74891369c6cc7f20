/*
 * Implements a scrolling list of recorded events on top of RowListPanel. Rows are owned here as
 * unique_ptrs, and rowsLock_ guards adds, delay updates and reads. The panel handles scrolling,
 * hovering and in-place edits through the overridden row hooks. A left press selects the hovered
 * row; when it lands in the delay column, a number-only CEditWindow opens over that cell, and
 * StoreEdit clamps and stores what was typed. DrawRows draws only the rows in the view range and
 * outlines the selected or hovered one.
 */
#include "lumoui/controls/c_record_list.h"

#include <algorithm>
#include <string>

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

const CString kKeyDownText = L"Key Down";
const CString kKeyUpText = L"Key Up";

// The leading decimal digits of `text` as a number (0 without any), kept from overflowing.
int LeadingNumber(const CString& text) {
    // long long plus the cap keep value from overflowing; e.g. "123ms" gives 123, and a long run
    // of nines stops at 1000000000.
    long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            break;
        }
        value = std::min(value * 10 + (c - L'0'), 1000000000LL);
    }
    return static_cast<int>(value);
}

// A one-pixel outline whose edges lie on the pixels (x, y) ... (x + w, y + h), as a one-pixel
// pen draws the rectangle (x, y, w, h).
void Outline(Graphics& g, Color color, int x, int y, int w, int h) {
    // Top, bottom, left and right edges, each one pixel thick and w + 1 or h + 1 long, so the
    // corners meet.
    g.FillRectangle(color, CRect(x, y, x + w + 1, y + 1));
    g.FillRectangle(color, CRect(x, y + h, x + w + 1, y + h + 1));
    g.FillRectangle(color, CRect(x, y, x + 1, y + h + 1));
    g.FillRectangle(color, CRect(x + w, y, x + w + 1, y + h + 1));
}

}  // namespace

CRecordList::CRecordList(MObject* parent, UINT id, CRect rect, int visible)
    : RowListPanel(parent, id, rect, visible, kDefaultRowHeight),
      format_(
          MakeStringFormat(StringFormatFlagsNoWrap, StringAlignmentCenter, StringAlignmentCenter)) {
    hAlign_ = 1;
    textColor_ = Color(0xFFFFFFFF);
    dblClk_ = 0;  // a double click is one more press
}

CRecordList::~CRecordList() = default;

const wchar_t* CRecordList::GetClassNameW() const {
    return L"CRecordList";
}

// --- rows ---

int CRecordList::AddString(CString text, int type, int code, int delay) {
    {
        // The lock covers the push alone; RowsAppended runs after it is released.
        RowsLock lock(rowsLock_);
        auto row = std::make_unique<RecordItem>();
        row->text = std::move(text);
        row->type = type;
        row->code = code;
        row->delay = delay;
        rows_.push_back(std::move(row));
    }
    return RowsAppended(true);
}

bool CRecordList::UpdateDelayTime(int delay) {
    {
        RowsLock lock(rowsLock_);
        if (rows_.empty()) {
            return false;
        }
        // Only the last row, the one most recently appended, is patched.
        rows_.back()->delay = delay;
    }
    // The repaint is requested outside the lock.
    UpdateControl(1, 0);
    return true;
}

std::vector<RecordItem*> CRecordList::GetRecordItems() {
    RowsLock lock(rowsLock_);
    std::vector<RecordItem*> items;
    // The pointers stay owned by rows_ and dangle once their rows are erased or cleared.
    items.reserve(rows_.size());
    for (const auto& row : rows_) {
        items.push_back(row.get());
    }
    return items;
}

// --- mouse ---

int CRecordList::OnControlLButtonDown(UINT flags, CPoint pt) {
    if (!enabled_) {
        return 1;
    }
    // The row under the press, also when the list scrolled beneath a resting mouse.
    OnControlMouseMove(flags, pt);
    // The old selection is kept so the list repaints only when the selection changes.
    const int old = selection_;
    selection_ = hover_;
    // Columns are measured from the control's left edge; e.g. with rect_.left 20, x from 320 up to
    // 439 is the delay cell.
    const bool inDelayCell = pt.x >= rect_.left + kDelayLeft && pt.x < rect_.left + kDelayRight;
    if (selection_ >= 0 && inDelayCell) {
        OpenEditor(selection_);
    } else {
        HideEdit(0);
    }
    // Sent for every press; off the rows, -1 goes out cast to UINT.
    SendMessageW(MN_PRESSED, static_cast<UINT>(selection_), 0);
    if (selection_ != old) {
        UpdateControl(1, 0);
    }
    return 1;
}

int CRecordList::OnControlRButtonUp(UINT flags, CPoint pt) {
    if (!enabled_) {
        return 1;
    }
    OnControlMouseMove(flags, pt);
    // A right release also moves the selection to the row under it, or to -1 off the rows.
    if (hover_ != selection_) {
        selection_ = hover_;
        UpdateControl(1, 0);
    }
    if (hover_ >= 0) {
        SendMessageW(MN_RCLICK, static_cast<UINT>(hover_), 0);
    }
    return 1;
}

// --- delay editing ---

void CRecordList::ShowEdit() {
    OpenEditor(selection_);
}

void CRecordList::OpenEditor(int row) {
    // With editing off, a disabled list or a row out of range, nothing changes.
    if (!editing_ || !enabled_ || !Valid(row)) {
        return;
    }
    if (edited_ == row && editor_ && editor_->IsEditVisible()) {
        return;  // a second click in the cell keeps what was typed
    }
    if (edited_ >= 0) {
        HideEdit(1);  // another row's edit is kept first
    }
    selection_ = row;
    // The editor is made once and reused, limited to kDelayDigits digits.
    if (!editor_) {
        editor_ = std::make_unique<CEditWindow>(this);
        editor_->SetNumberOnly(1);
        editor_->SetLimitText(kDelayDigits);
    }
    int delay = 0;
    {
        RowsLock lock(rowsLock_);
        delay = rows_[static_cast<size_t>(row)]->delay;
    }
    const CRect place = RowWindowRect(row);
    // Places a cell fontSize_ + 3 high, centred in the row and raised 3 pixels; e.g. rowHeight_ 41
    // and fontSize_ 14 give a top 10 below the row's top and a 17-pixel-high cell.
    const int top = place.top + (rowHeight_ - fontSize_) / 2 - 3;
    const CRect cell(place.left + kDelayLeft, top, place.left + kDelayRight, top + fontSize_ + 3);
    // When showing fails, edited_ and the focus stay as they were.
    if (!editor_->ShowEdit(cell, std::to_wstring(delay))) {
        return;
    }
    edited_ = row;
    focused_ = 1;
}

bool CRecordList::StoreEdit(int row, const CString& text) {
    // Empty text stores kEmptyDelay, "40000" clamps to 31000, and text without leading digits
    // gives 0.
    const int delay =
        std::clamp(text.empty() ? kEmptyDelay : LeadingNumber(text), kMinDelay, kMaxDelay);
    RowsLock lock(rowsLock_);
    // Returns false when the row is gone or the delay is unchanged.
    if (!Valid(row) || rows_[static_cast<size_t>(row)]->delay == delay) {
        return false;
    }
    rows_[static_cast<size_t>(row)]->delay = delay;
    return true;
}

// --- drawing ---

void CRecordList::DrawRows(Graphics& g, const ListViewRange& view, const Font& font) {
    const int w = ContentWidth();
    const float h = static_cast<float>(rowHeight_);
    // view.first through view.last inclusive; y counts from the first shown row.
    for (int u = view.first; u <= view.last; ++u) {
        RecordItem& row = *rows_[static_cast<size_t>(u)];
        const int y = (u - view.first) * rowHeight_;
        // Each drawn row records its rect in view coordinates.
        row.rect = CRect(0, y, w, y + rowHeight_);
        bool lit = true;
        if (u == selection_) {
            // Ending the outline at w - 2 and rowHeight_ - 1 keeps it inside the row.
            Outline(g, Color(selectColor_), 0, y, w - 2, rowHeight_ - 1);
        } else if (u == hover_) {
            Outline(g, Color(hoverColor_), 0, y, w - 2, rowHeight_ - 1);
        } else {
            lit = false;
        }
        // Selected and hovered rows use highlightText_.
        const Color color = lit ? highlightText_ : textColor_;
        const float top = static_cast<float>(y);
        texts_.Draw(g, row.text, font, RectF(kNameLeft, 0, kNameRight - kNameLeft, h), format_,
                    color, top);
        // Rows of any other type show no type text.
        if (row.type == RecordItem::kKeyDown || row.type == RecordItem::kKeyUp) {
            texts_.Draw(g, row.type == RecordItem::kKeyDown ? kKeyDownText : kKeyUpText, font,
                        RectF(kTypeLeft, 0, kTypeRight - kTypeLeft, h), format_, color, top);
        }
        texts_.Draw(g, std::to_wstring(row.delay), font,
                    RectF(kDelayLeft, 0, kDelayRight - kDelayLeft, h), format_, color, top);
    }
}

LUMOUI_REGISTER_CONTROL(CRecordList)

}  // namespace LumoUI
