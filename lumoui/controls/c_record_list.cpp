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
    g.FillRectangle(color, CRect(x, y, x + w + 1, y + 1));
    g.FillRectangle(color, CRect(x, y + h, x + w + 1, y + h + 1));
    g.FillRectangle(color, CRect(x, y, x + 1, y + h + 1));
    g.FillRectangle(color, CRect(x + w, y, x + w + 1, y + h + 1));
}

}  // namespace

CRecordList::CRecordList(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible),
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

int CRecordList::GetItemCount() const {
    RowsLock lock(rowsLock_);
    return static_cast<int>(rows_.size());
}

void CRecordList::RowsChanged() {
    SetVirtualHeight(GetItemCount() * rowHeight_);
    UpdateControl(1, 0);
}

int CRecordList::AddString(CString text, int type, int code, int delay) {
    int index = 0;
    {
        RowsLock lock(rowsLock_);
        auto row = std::make_unique<RecordItem>();
        row->text = std::move(text);
        row->type = type;
        row->code = code;
        row->delay = delay;
        rows_.push_back(std::move(row));
        index = static_cast<int>(rows_.size()) - 1;
    }
    SetVirtualHeight((index + 1) * rowHeight_);
    MScroll* bar = GetScrollVertical();
    const int old = bar->GetScrollCurrentPos();
    bar->SetScrollFinalPos();
    if (bar->GetScrollCurrentPos() != old) {
        Scrolled();
    }
    UpdateControl(1, 0);
    return index;
}

bool CRecordList::UpdateDelayTime(int delay) {
    {
        RowsLock lock(rowsLock_);
        if (rows_.empty()) {
            return false;
        }
        rows_.back()->delay = delay;
    }
    UpdateControl(1, 0);
    return true;
}

int CRecordList::SetCurSel(int index) {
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

int CRecordList::DeleteItem(int index) {
    bool hideEdit = false;
    {
        RowsLock lock(rowsLock_);
        if (!Valid(index)) {
            return 0;
        }
        hover_ = -1;
        selection_ = -1;
        if (edited_ == index) {
            // The edited event is gone: what was typed for it has nowhere to go.
            edited_ = -1;
            focused_ = 0;
            hideEdit = true;
        } else if (edited_ > index) {
            --edited_;
        }
        rows_.erase(rows_.begin() + index);
    }
    // Outside the rows' lock: hiding the edit window sends the window its messages, whose
    // handling locks the window's layers, which come before the rows in the lock order.
    if (hideEdit && editor_) {
        editor_->HideEdit();
    }
    RowsChanged();
    return 1;
}

int CRecordList::DeleteAllItems() {
    // Before the rows' lock, as in DeleteItem.
    if (edited_ >= 0) {
        edited_ = -1;
        focused_ = 0;
        if (editor_) {
            editor_->HideEdit();
        }
    }
    {
        RowsLock lock(rowsLock_);
        rows_.clear();
        hover_ = -1;
        selection_ = -1;
        first_ = -1;
        last_ = -1;
    }
    RowsChanged();
    return 1;
}

void CRecordList::SwapItem(int a, int b) {
    RowsLock lock(rowsLock_);
    if (!Valid(a) || !Valid(b) || a == b) {
        return;
    }
    std::swap(rows_[static_cast<size_t>(a)], rows_[static_cast<size_t>(b)]);
    // An open edit stays with its event.
    if (edited_ == a) {
        edited_ = b;
    } else if (edited_ == b) {
        edited_ = a;
    }
}

std::vector<RecordItem*> CRecordList::GetRecordItems() {
    RowsLock lock(rowsLock_);
    std::vector<RecordItem*> items;
    items.reserve(rows_.size());
    for (const auto& row : rows_) {
        items.push_back(row.get());
    }
    return items;
}

int CRecordList::EnsureVisible(int index) {
    const int count = GetItemCount();
    if (index < 0 || index >= count) {
        return 0;
    }
    const long long content = static_cast<long long>(count) * rowHeight_;
    const long long overhang = content - rect_.Height();
    MScroll* bar = GetScrollVertical();
    const int maximum = bar->GetScrollMaxRange();
    if (!enableScroll_ || overhang <= 0 || maximum < 1) {
        return 0;
    }
    const ListViewRange view = ViewRange();
    const long long top = static_cast<long long>(index) * rowHeight_;
    long long target = view.offset;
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

void CRecordList::SetItemHeight(int height) {
    rowHeight_ = std::max(1, height);
    RowsChanged();
}

// --- geometry ---

void CRecordList::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);  // drops the virtual height
    SetVirtualHeight(GetItemCount() * rowHeight_);
}

ListViewRange CRecordList::ViewRange() const {
    const MScroll* bar = GetScrollVertical();
    return ComputeListViewRange(GetItemCount(), rowHeight_, rect_.Height(),
                                bar->GetScrollCurrentPos(), bar->GetScrollMaxRange());
}

int CRecordList::RowAt(CPoint content) const {
    const int offset = ViewRange().offset;
    const CPoint shown(content.x, content.y - offset);
    if (shown.x < rect_.left || shown.x >= rect_.left + ContentWidth() || shown.y < rect_.top ||
        shown.y >= rect_.bottom) {
        return -1;
    }
    const int index = (content.y - rect_.top) / rowHeight_;
    RowsLock lock(rowsLock_);
    return Valid(index) ? index : -1;
}

CRect CRecordList::RowWindowRect(int index) const {
    // In the window: also moved by the scrolling of the containers the list lies in.
    const CRect list = WindowRectOf(*this);
    const int top = list.top + index * rowHeight_ - ViewRange().offset;
    return CRect(list.left, top, list.left + ContentWidth(), top + rowHeight_);
}

// --- mouse ---

void CRecordList::SetHover(int hover) {
    if (hover != hover_) {
        hover_ = hover;
        UpdateControl(1, 0);
    }
}

int CRecordList::OnControlMouseMove(UINT, CPoint pt) {
    const int offset = ViewRange().offset;
    mouse_ = CPoint(pt.x, pt.y - offset);
    mouseInside_ = rect_.PtInRect(mouse_);
    SetHover(enabled_ && mouseInside_ ? RowAt(pt) : -1);
    return mouseInside_ ? 1 : 0;
}

void CRecordList::Scrolled() {
    if (edited_ >= 0) {
        HideEdit(1);
    }
    // The row now under a mouse that did not move.
    if (mouseInside_ && enabled_) {
        SetHover(RowAt(CPoint(mouse_.x, mouse_.y + ViewRange().offset)));
    }
}

int CRecordList::OnControlLButtonDown(UINT flags, CPoint pt) {
    if (!enabled_) {
        return 1;
    }
    // The row under the press, also when the list scrolled beneath a resting mouse.
    OnControlMouseMove(flags, pt);
    const int old = selection_;
    selection_ = hover_;
    const bool inDelayCell = pt.x >= rect_.left + kDelayLeft && pt.x < rect_.left + kDelayRight;
    if (selection_ >= 0 && inDelayCell) {
        OpenEditor(selection_);
    } else {
        HideEdit(0);
    }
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
    if (hover_ != selection_) {
        selection_ = hover_;
        UpdateControl(1, 0);
    }
    if (hover_ >= 0) {
        SendMessageW(MN_RCLICK, static_cast<UINT>(hover_), 0);
    }
    return 1;
}

int CRecordList::OnControlScroll(int, UINT direction, CPoint) {
    if (!enableScroll_ || GetItemCount() * rowHeight_ <= rect_.Height()) {
        return 0;
    }
    MScroll* bar = GetScrollVertical();
    const int old = bar->GetScrollCurrentPos();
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

LRESULT CRecordList::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    if ((id == 1 || id == 2) && code == MN_POSCHANGED) {
        Scrolled();
        UpdateControl(1, 0);
    }
    return MPanel::OnMessage(id, code, wparam, lparam);
}

int CRecordList::SetControlFocus(int focus) {
    if (focus == 0 && enabled_) {
        HideEdit(1);
        UpdateControl(1, 0);
    }
    return MPanel::SetControlFocus(focus);
}

// --- delay editing ---

void CRecordList::ShowEdit() {
    OpenEditor(selection_);
}

void CRecordList::OpenEditor(int row) {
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
    const int top = place.top + (rowHeight_ - fontSize_) / 2 - 3;
    const CRect cell(place.left + kDelayLeft, top, place.left + kDelayRight, top + fontSize_ + 3);
    if (!editor_->ShowEdit(cell, std::to_wstring(delay))) {
        return;
    }
    edited_ = row;
    focused_ = 1;
}

void CRecordList::HideEdit(int force) {
    if (edited_ == selection_ && force == 0) {
        return;  // a click elsewhere in the edited row keeps editing
    }
    focused_ = 0;
    if (edited_ < 0 || !editor_) {
        return;
    }
    const int row = edited_;
    edited_ = -1;
    const CString text = editor_->GetEditText();
    const bool untouched = text == editor_->GetOriginalText();  // also after Escape
    editor_->HideEdit();
    if (untouched) {
        return;
    }
    const int delay =
        std::clamp(text.empty() ? kEmptyDelay : LeadingNumber(text), kMinDelay, kMaxDelay);
    {
        RowsLock lock(rowsLock_);
        if (!Valid(row) || rows_[static_cast<size_t>(row)]->delay == delay) {
            return;
        }
        rows_[static_cast<size_t>(row)]->delay = delay;
    }
    SendMessageW(MN_EDITEND, static_cast<UINT>(row), row);
    UpdateControl(1, 0);
}

// --- drawing ---

void CRecordList::RenderCache(HDC& dc, const ListViewRange& view) {
    const int width = rect_.Width();
    const int height = rect_.Height();
    UpdateMemDC(dc, width, view.cacheHeight);
    HDC& cache = MemDC();
    // What lies beneath the list, where the cache is shown.
    cache.BitBlt(0, view.copyOffset, width, height, dc, rect_.left, rect_.top);
    RowsLock lock(rowsLock_);
    if (rows_.empty()) {
        first_ = last_ = -1;
        return;
    }
    first_ = view.first;
    last_ = view.last;
    Graphics g(cache);
    g.SetTextRenderingHint(renderingHint_);
    const Font font = ControlTextFont(*this);
    const int w = ContentWidth();
    const float h = static_cast<float>(rowHeight_);
    for (int u = view.first; u <= view.last; ++u) {
        RecordItem& row = *rows_[static_cast<size_t>(u)];
        const int y = (u - view.first) * rowHeight_;
        row.rect = CRect(0, y, w, y + rowHeight_);
        bool lit = true;
        if (u == selection_) {
            Outline(g, Color(selectColor_), 0, y, w - 2, rowHeight_ - 1);
        } else if (u == hover_) {
            Outline(g, Color(hoverColor_), 0, y, w - 2, rowHeight_ - 1);
        } else {
            lit = false;
        }
        const Color color = lit ? highlightText_ : textColor_;
        const float top = static_cast<float>(y);
        texts_.Draw(g, row.text, font, RectF(kNameLeft, 0, kNameRight - kNameLeft, h), format_,
                    color, top);
        if (row.type == RecordItem::kKeyDown || row.type == RecordItem::kKeyUp) {
            texts_.Draw(g, row.type == RecordItem::kKeyDown ? kKeyDownText : kKeyUpText, font,
                        RectF(kTypeLeft, 0, kTypeRight - kTypeLeft, h), format_, color, top);
        }
        texts_.Draw(g, std::to_wstring(row.delay), font,
                    RectF(kDelayLeft, 0, kDelayRight - kDelayLeft, h), format_, color, top);
    }
}

void CRecordList::DrawControl(HDC& dc, CRect) {
    if (rect_.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        const ListViewRange view = ViewRange();
        copyOffset_ = view.copyOffset;
        RenderCache(dc, view);
    }
    // The panel draws its scroll bar over the rows.
    dc.BitBlt(rect_.left, rect_.top, rect_.Width(), rect_.Height(), MemDC(), 0, copyOffset_);
}

LUMOUI_REGISTER_CONTROL(CRecordList)

}  // namespace LumoUI
