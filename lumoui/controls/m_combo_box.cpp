/*
 * Implements the combo box. It keeps a list of ComboItem rows guarded by itemsLock_ and a
 * selection index whose item text is mirrored into the control title. Its face is drawn from a
 * four-frame skin strip, and a pop-up list window opens under the box. A mouse release, F4, space,
 * or Alt with an arrow key opens the pop-up; other keys, the wheel and typed characters change the
 * selection in place through ChooseFromKeys. The pop-up reports back through OnMessage: a chosen
 * row sets the selection and notifies the owner, and a close clears popup_ and dropped_.
 */
#include "lumoui/controls/m_combo_box.h"

#include <algorithm>
#include <cwctype>

#include "lumoui/controls/c_combo_box_wnd.h"
#include "lumoui/controls/popup_placement.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// The face's nine-grid margins; the right one holds the arrow of the skin image.
constexpr int kFrameLeft = 10;
constexpr int kFrameTop = 10;
constexpr int kFrameRight = 36;
constexpr int kFrameBottom = 10;
// The text keeps clear of the edges, and of the arrow on the right.
constexpr int kTextInset = 6;
constexpr int kTextInsetRight = 30;
constexpr ARGB kDisabledText = 0xFF808080;
constexpr ARGB kBareFrame = 0xFF5A6576;
// The drop-down: 2 pixels below the box, 4 in from its left and 6 from its right edge, and
// 12 pixels taller than its rows.
constexpr int kDropGap = 2;
constexpr int kDropInsetLeft = 4;
constexpr int kDropInsetRight = 6;
constexpr int kDropFrame = 12;
constexpr int kBackCorner = 6;
constexpr DWORD kDropStyle =
    WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX;
// A press on the box this soon after the drop-down went for a click elsewhere was that click:
// on a display that reports the click to the pop-up first, the pop-up is gone by the time the
// press reaches the box.
constexpr uint64_t kDismissClickMs = 250;
constexpr int kPageRows = 5;
constexpr UINT kAltModifier = 18;

// Case folding for the first-letter search in OnWindowMessage; towlower follows the C library's
// current locale.
wchar_t Folded(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

}  // namespace

MComboBox::MComboBox(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    imageCount_ = kStates;
    state_ = enabled ? 0 : 3;
    // Runs this class's SetControlRect, which also derives textRect_. A 120 by 30 box gets a text
    // rectangle of (6, 6, 90, 24).
    MComboBox::SetControlRect(rect);
}

// Clears popup_ first and calls SetParent(nullptr) on the pop-up before destroying its window. A
// pop-up that is already closing is left to finish on its own.
MComboBox::~MComboBox() {
    CComboBoxWnd* popup = popup_;
    popup_ = nullptr;
    if (popup == nullptr) {
        return;
    }
    popup->SetParent(nullptr);
    if (!popup->IsClosing()) {
        const HWND hwnd = popup->GetSafeHwnd();
        if (!::DestroyWindow(hwnd)) {
            ::PostMessageW(hwnd, WM_CLOSE, 0, 0);  // not this window's thread
        }
    }
}

// --- items ---

bool MComboBox::ValidIndex(int index) const {
    // Every caller here holds itemsLock_. The value -1 (no selection) is not a valid index.
    return index >= 0 && index < static_cast<int>(items_.size());
}

int MComboBox::GetCount() const {
    std::lock_guard guard(itemsLock_);
    return static_cast<int>(items_.size());
}

int MComboBox::AddItem(const wchar_t* text, long data, const wchar_t* icon, Color color) {
    return InsertItem(-1, text, data, icon, color);
}

int MComboBox::InsertItem(int index, const wchar_t* text, long data, const wchar_t* icon,
                          Color color) {
    std::lock_guard guard(itemsLock_);
    // An index of -1 appends. Any index below -1 or above the count is rejected with -1.
    const int count = static_cast<int>(items_.size());
    if (index < -1 || index > count) {
        return -1;
    }
    if (index == -1) {
        index = count;
    }
    items_.insert(
        items_.begin() + index,
        ComboItem{text != nullptr ? text : L"", icon != nullptr ? icon : L"", color, data, {}});
    // Keeps selection_ on the same item when a row is inserted at or before it: a selection of 2
    // with an insert at 1 becomes 3. A selection of -1 never moves.
    if (selection_ >= index) {
        ++selection_;
    }
    return count;
}

int MComboBox::DeleteItem(int index) {
    bool clearTitle = false;
    {
        std::lock_guard guard(itemsLock_);
        if (!ValidIndex(index)) {
            return 0;
        }
        items_.erase(items_.begin() + index);
        // Deleting the selected row leaves no selection, and the title is cleared once the lock is
        // released. Deleting a row before the selection shifts its index down by one.
        if (selection_ == index) {
            selection_ = -1;
            clearTitle = true;
        } else if (selection_ > index) {
            --selection_;
        }
    }
    if (clearTitle) {
        SetControlTitle(L"");
        UpdateControl(1, 0);
    }
    return 1;
}

int MComboBox::DelAllItems() {
    {
        std::lock_guard guard(itemsLock_);
        items_.clear();
        selection_ = -1;
    }
    SetControlTitle(L"");
    UpdateControl(1, 0);
    return 1;
}

CString MComboBox::GetItemText(int index) const {
    std::lock_guard guard(itemsLock_);
    return ValidIndex(index) ? items_[static_cast<size_t>(index)].text : CString();
}

int MComboBox::SetItemText(int index, const CString& text) {
    {
        std::lock_guard guard(itemsLock_);
        if (!ValidIndex(index)) {
            return 0;
        }
        CString& stored = items_[static_cast<size_t>(index)].text;
        if (stored == text) {
            return 1;
        }
        stored = text;
    }
    // The title only mirrors the selected item, so text changes to other rows cause no repaint.
    if (index == selection_) {
        SetControlTitle(text.c_str());
        UpdateControl(1, 0);
    }
    return 1;
}

int MComboBox::SetItemData(int index, long data) {
    std::lock_guard guard(itemsLock_);
    if (!ValidIndex(index)) {
        return 0;
    }
    items_[static_cast<size_t>(index)].data = data;
    return 1;
}

long MComboBox::GetItemData(int index) const {
    std::lock_guard guard(itemsLock_);
    return ValidIndex(index) ? items_[static_cast<size_t>(index)].data : 0;
}

// --- selection ---

int MComboBox::SetCurSel(int index) {
    CString title;
    {
        std::lock_guard guard(itemsLock_);
        // An index of -1 is accepted and clears both the selection and the title. Any other
        // out-of-range index changes nothing and returns 0.
        if (index != -1 && !ValidIndex(index)) {
            return 0;
        }
        selection_ = index;
        if (index >= 0) {
            title = items_[static_cast<size_t>(index)].text;
        }
    }
    SetControlTitle(title.c_str());
    UpdateControl(1, 0);
    return 1;
}

long MComboBox::GetCurData() const {
    std::lock_guard guard(itemsLock_);
    const int selected = selection_;
    return ValidIndex(selected) ? items_[static_cast<size_t>(selected)].data : 0;
}

int MComboBox::FindData(long data) const {
    std::lock_guard guard(itemsLock_);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].data == data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int MComboBox::SelectData(long data) {
    const int index = FindData(data);
    return index >= 0 ? SetCurSel(index) : 0;
}

void MComboBox::ChooseFromKeys(int index) {
    const int count = GetCount();
    if (count == 0) {
        return;
    }
    // Clamping makes keys past either end stop at the first or last row. When the clamped index
    // equals the current selection (for example End while already on the last row), no
    // notification is sent.
    index = std::clamp(index, 0, count - 1);
    if (index == selection_) {
        return;
    }
    SetCurSel(index);
    SendMessageW(MN_CLICKED, static_cast<UINT>(index), 0);  // last: the owner may delete us
}

// --- looks ---

void MComboBox::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    // The text area keeps 6 pixels from the left, top and bottom edges and 30 from the right,
    // clear of the arrow. A box at most 36 pixels wide gets an empty rectangle, and no title is
    // drawn.
    textRect_ =
        CRect(kTextInset, kTextInset, rect.Width() - kTextInsetRight, rect.Height() - kTextInset);
}

void MComboBox::SetBackImage(const wchar_t* path) {
    // A path and a resource exclude each other: setting one clears the other. OpenDropDown checks
    // the resource first.
    backImage_ = path != nullptr ? path : L"";
    backResource_ = 0;
}

void MComboBox::SetBackImage(UINT resourceId, const CString& type) {
    backResource_ = resourceId;
    backType_ = type;
    backImage_.clear();
}

void MComboBox::SetScrollResID(UINT vertical, UINT horizontal) {
    scrollVertical_ = vertical;
    scrollHorizontal_ = horizontal;
}

void MComboBox::SetShowModeMID(int left, int top, int right, int bottom) {
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
    UpdateControl(1, 0);
}

void MComboBox::SetTextColor(Color color) {
    MControlFont::SetTextColor(color);
    UpdateControl(1, 0);
}

void MComboBox::ShowState(int state) {
    if (state != state_) {
        state_ = state;
        UpdateControl(0, 0);
    }
}

void MComboBox::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Disabling also closes an open drop-down and switches to the disabled slice, state 3.
    if (!enabled) {
        CloseDropDown();
    }
    state_ = enabled ? 0 : 3;
}

void MComboBox::SetControlVisible(int visible) {
    MControlFont::SetControlVisible(visible);
    if (!visible) {
        CloseDropDown();
    }
}

void MComboBox::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    if (!GetUpdate() && BeginStateMemDC(dc, kStates)) {
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        for (int i = 0; i < kStates; ++i) {
            const CRect slice(i * w, 0, (i + 1) * w, h);
            const CRect frame = StripFrame(image_, GetImageSize(), i);
            if (!frame.IsRectEmpty()) {
                MRender::DrawImageFrameMID(g, image_, slice, frame.left, frame.top, frame.Width(),
                                           frame.Height(), kFrameLeft, kFrameTop, kFrameRight,
                                           kFrameBottom);
            } else {
                // A slice with no skin frame gets a one-pixel outline; the 0.5 offsets put the
                // GDI+ pen on pixel centres.
                g.DrawRectangle(Pen(Color(kBareFrame), 1),
                                RectF(static_cast<float>(slice.left) + 0.5f, 0.5f,
                                      static_cast<float>(w - 1), static_cast<float>(h - 1)));
            }
        }
        if (!title_.empty() && !textRect_.IsRectEmpty()) {
            const TextLayout& title = text_.Get(
                g, title_, ControlTextFont(*this), RectF(textRect_),
                MakeStringFormat(kSingleLineFormat, StringAlignmentNear, StringAlignmentCenter));
            for (int i = 0; i < kStates; ++i) {
                g.DrawTextLayout(title, i == 3 ? Color(kDisabledText) : textColor_,
                                 PointF(static_cast<float>(i * w), 0));
            }
        }
    }
    // While the drop-down is open, the pressed slice is shown whatever state_ holds.
    CopyMemDC(dc, (dropped_ ? 2 : state_) * w);
}

// --- mouse ---

int MComboBox::OnControlMouseMove(UINT, CPoint pt) {
    // State 2 means a press is in progress, so hovering never replaces the pressed look before the
    // release.
    if (!enabled_ || state_ == 2) {
        return 0;
    }
    const bool inside = rect_.PtInRect(pt);
    ShowState(inside ? 1 : 0);
    return inside ? 1 : 0;
}

int MComboBox::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    // A press on the box of an open drop-down closes it, and the release opens nothing.
    pressClosed_ = popup_ != nullptr ||
                   (dismissedAt_ != 0 && ::GetTickCount64() - dismissedAt_ < kDismissClickMs);
    // The dismissal timestamp is consumed by one press only.
    dismissedAt_ = 0;
    CloseDropDown();
    if (state_ != 2) {
        state_ = 2;
        dropped_ = false;
        UpdateControl(0, 0);
    }
    return 1;
}

int MComboBox::OnControlLButtonUp(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    const bool inside = rect_.PtInRect(pt);
    // The drop-down opens only when the release is inside the box after a press on it, and that
    // press did not close a drop-down. A press that shut the list, released on the box, leaves the
    // list closed.
    const bool open = inside && state_ == 2 && !pressClosed_;
    pressClosed_ = false;
    ShowState(inside ? 1 : 0);
    if (open) {
        OpenDropDown();
    }
    return 1;
}

int MComboBox::OnControlScroll(int, UINT direction, CPoint) {
    if (!enabled_ || dropped_ || !IsFocusControl() || GetCount() == 0) {
        return 0;
    }
    const int at = selection_;
    // Direction 1 moves to the next row and any other value to the previous one. With no selection
    // (-1), both directions pick row 0.
    ChooseFromKeys(direction == 1 ? at + 1 : std::max(0, at - 1));
    return 1;
}

// --- keys ---

int MComboBox::OnControlKeyDown(UINT vk, UINT, UINT modifier) {
    // The accelerator combination is reported as handled before any other check, even while
    // disabled or unfocused.
    if (accelVk_ != 0 && vk == accelVk_ && modifier == accelModifier_) {
        return 1;
    }
    if (!enabled_ || !visible_ || dropped_ || !IsFocusControl()) {
        return 0;
    }
    const int at = selection_;
    const int count = GetCount();
    if ((vk == VK_DOWN || vk == VK_UP) && modifier == kAltModifier) {
        OpenDropDown();
        return 1;
    }
    switch (vk) {
        case VK_F4:
        case VK_SPACE:
            OpenDropDown();
            return 1;
        case VK_UP:
        case VK_LEFT:
            ChooseFromKeys(std::max(0, at - 1));
            return 1;
        case VK_DOWN:
        case VK_RIGHT:
            ChooseFromKeys(at + 1);
            return 1;
        case VK_PRIOR:
            ChooseFromKeys(std::max(0, at - kPageRows));
            return 1;
        case VK_NEXT:
            // With no selection, Page Down counts from row 0, so it lands on row 5 or on the last
            // row. Page Up from no selection lands on row 0.
            ChooseFromKeys(std::max(0, at) + kPageRows);
            return 1;
        case VK_HOME:
            ChooseFromKeys(0);
            return 1;
        case VK_END:
            // End on an empty list passes -1, which ChooseFromKeys ignores because the count is 0.
            ChooseFromKeys(count - 1);
            return 1;
        default:
            return 0;
    }
}

LRESULT MComboBox::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_CHAR) {
        const auto c = static_cast<wchar_t>(wparam);
        // Control characters and space are not searched for. Characters are also ignored while the
        // box is disabled, hidden, dropped or unfocused.
        if (c <= L' ' || !enabled_ || !visible_ || dropped_ || !IsFocusControl()) {
            return 0;
        }
        const int count = GetCount();
        const int at = selection_;
        // Searches forward from the row after the current one, wrapping, for an item whose first
        // character matches case-insensitively. At row 2 of 4 it tries rows 3, 0, 1, then 2
        // itself, so repeating a letter cycles through its matches. With no selection it starts at
        // row 0, and an empty list tries nothing.
        for (int step = 1; step <= count; ++step) {
            const int i = ((at < 0 ? -1 : at) + step) % count;
            const CString text = GetItemText(i);
            if (!text.empty() && Folded(text[0]) == Folded(c)) {
                ChooseFromKeys(i);
                break;
            }
        }
        return 1;
    }
    if (popup_ != nullptr) {
        // The drop-down hangs below the box: it goes when the window moves or hides.
        const auto* pos =
            msg == WM_WINDOWPOSCHANGED ? reinterpret_cast<WINDOWPOS*>(lparam) : nullptr;
        // WM_WINDOWPOSCHANGED carries a WINDOWPOS in lparam. A change without SWP_NOMOVE counts as
        // a move, and SWP_HIDEWINDOW counts as a hide.
        const bool moved = msg == WM_MOVE || (pos != nullptr && (pos->flags & SWP_NOMOVE) == 0);
        const bool hidden = (pos != nullptr && (pos->flags & SWP_HIDEWINDOW) != 0) ||
                            (msg == WM_SIZE && wparam == SIZE_MINIMIZED) ||
                            (msg == WM_SHOWWINDOW && wparam == 0);
        if (moved || hidden) {
            CloseDropDown();
        }
    }
    return 0;
}

// --- the drop-down ---

CRect MComboBox::ClientRectOfBox() const {
    return WindowRectOf(*this);
}

CRect MComboBox::DropDownRect(const CRect& work) const {
    // Converts the box to screen coordinates through the paint window, then tries the list below
    // it. The list starts 2 pixels under the box and is inset 4 from its left and 6 from its
    // right, so a box from x 100 to 300 gives a list from 104 to 294. Its height is min(count,
    // kMaxRows) rows of kRowHeight plus 12.
    const HWND owner = manager_ != nullptr ? manager_->GetPaintWnd() : nullptr;
    CRect box = ClientRectOfBox();
    POINT topLeft{box.left, box.top};
    ::ClientToScreen(owner, &topLeft);
    box.OffsetRect(topLeft.x - box.left, topLeft.y - box.top);
    const int rows = std::min(GetCount(), kMaxRows);
    const int height = rows * kRowHeight + kDropFrame;
    const CPoint anchor(box.left, box.bottom + kDropGap);
    const CRect below(anchor.x + kDropInsetLeft, anchor.y, anchor.x + box.Width() - kDropInsetRight,
                      anchor.y + height);
    const CRect above(box.left, box.top - height, box.right, box.top);
    CRect place = below;
    if (below.bottom > work.bottom) {
        // No room below: above the box, as wide as the box; where neither side has room,
        // the side with more of it, kept inside.
        place =
            above.top >= work.top || box.top - work.top > work.bottom - box.bottom ? above : below;
        if (place.top < work.top) {
            place.OffsetRect(0, work.top - place.top);
        } else if (place.bottom > work.bottom) {
            place.OffsetRect(0, work.bottom - place.bottom);
        }
    }
    // The list is pushed left, then right, back into the work area. When the list is wider than
    // the work area, its left edge is kept.
    if (place.right > work.right) {
        place.OffsetRect(work.right - place.right, 0);
    }
    if (place.left < work.left) {
        place.OffsetRect(work.left - place.left, 0);
    }
    return place;
}

bool MComboBox::OpenDropDown() {
    const HWND owner = manager_ != nullptr ? manager_->GetPaintWnd() : nullptr;
    // Fails when the paint window is missing or no longer alive.
    if (owner == nullptr || !::IsWindow(owner)) {
        return false;
    }
    // A pop-up still held in popup_ is detached and destroyed before a new one is made, so popup_
    // names at most one window.
    if (CComboBoxWnd* old = popup_) {
        popup_ = nullptr;
        old->SetParent(nullptr);
        if (!old->IsClosing()) {
            ::DestroyWindow(old->GetSafeHwnd());
        }
    }
    POINT corner{0, ClientRectOfBox().bottom};
    ::ClientToScreen(owner, &corner);
    const CRect place = DropDownRect(WorkAreaAt(CPoint(corner.x, corner.y)));

    auto* popup = new CComboBoxWnd(this);  // it deletes itself with its window
    popup->SetListScrollImages(scrollVertical_, scrollHorizontal_);
    if (backResource_ != 0) {
        popup->LoadBKImage(backResource_, backType_);
    } else if (!backImage_.empty()) {
        popup->LoadBKImage(backImage_);
    }
    // Frame mode with rounded corners is used only when a background image actually loaded.
    if (popup->GetPaintManager().GetBKImage() != nullptr) {
        popup->SetBackMode(BackModeFrame, kBackCorner);
    }
    // When creation fails, the object is deleted here and popup_ stays null.
    if (popup->Create(owner, L"ComboWnd", kDropStyle, WS_EX_TOOLWINDOW, place) == nullptr) {
        delete popup;
        return false;
    }
    popup_ = popup;
    if (CComboBoxList* list = popup->GetList()) {
        // The list receives a copy of the items taken under the lock. Changes made to items_ while
        // the list is open are not reflected in that copy.
        std::vector<ComboItem> copy;
        {
            std::lock_guard guard(itemsLock_);
            copy = items_;
        }
        list->SetItems(std::move(copy));
        list->SetTextColor(textColor_);
        // The current row starts out hovered; the value is -1 when nothing is selected.
        list->SetHoverItem(selection_);
    }
    popup->ShowWindow(SW_SHOW);
    dropped_ = true;
    UpdateControl(0, 0);
    return true;
}

void MComboBox::CloseDropDown() {
    // Only asks the pop-up to close. popup_ and dropped_ are cleared later, when it reports
    // kClosedCode to OnMessage.
    if (popup_ != nullptr && !popup_->IsClosing()) {
        popup_->CloseWindow();
    }
}

LRESULT MComboBox::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // Acts only on id 0 and ignores every other id.
    if (id != 0) {
        return 0;
    }
    if (code == MN_CLICKED && lparam == CComboBoxList::kChosen) {
        const int row = static_cast<int>(wparam);
        // dropped_ is cleared before SetCurSel repaints, so the face leaves the pressed slice. The
        // owner gets MN_CLICKED only when the row was valid.
        dropped_ = false;
        if (SetCurSel(row) == 1) {
            SendMessageW(MN_CLICKED, wparam, 0);  // last: the owner may delete us
        }
        return 0;
    }
    if (code == CComboBoxWnd::kClosedCode) {
        popup_ = nullptr;
        dropped_ = false;
        // A nonzero wparam marks a close caused by a click elsewhere. Its time lets
        // OnControlLButtonDown treat a press within kDismissClickMs as that same click.
        if (wparam != 0) {
            dismissedAt_ = ::GetTickCount64();
        }
        UpdateControl(0, 0);
    }
    return 0;
}

LUMOUI_REGISTER_CONTROL(MComboBox)

}  // namespace LumoUI
