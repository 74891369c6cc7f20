/*
 * A popup menu window whose rows are MenuItem controls, created through its paint manager and
 * stacked by SetMenuPoint, which also sizes the window and places it beside the anchor point.
 * Settings addressed to a row id that has no row yet are kept as pending entries, keyed by the
 * id's decimal text. They are applied when that row is added or when the UI initialises. Row
 * clicks and check toggles are posted to the owner window with the message given at Create, and
 * the object deletes itself once its window is destroyed.
 */
#include "lumoui/controls/menu_wnd.h"

#include <string>

#include "lumoui/controls/popup_placement.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/notifications.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

constexpr UINT kSeparatorLineId = 0xFFFFFFFF;  // a plain control with this id is a line

CString IdText(UINT id) {
    // Row ids are matched as decimal text, e.g. 42 as "42", so a non-numeric id never matches a
    // row.
    return std::to_wstring(id);
}

}  // namespace

MenuWnd::MenuWnd(MObject* owner)
    : MPopupWnd(owner), fontFace_(Manager::GetFontName()), fontSize_(Manager::GetFontWidth()) {
    colorKey_ = RGB(255, 255, 255);
}

const wchar_t* MenuWnd::GetWindowClassName() const {
    return L"LumoMenu";
}

int MenuWnd::Create(HWND owner, CPoint pt, UINT message, const CString& backImage, int corner,
                    int width, enumBackMode mode) {
    // An empty path keeps whatever background image is already loaded.
    if (!backImage.empty()) {
        GetPaintManager().LoadBKImage(backImage);
    }
    GetPaintManager().SetBackMode(mode, corner);
    return CreateWindowAt(owner, pt, message, width);
}

int MenuWnd::Create(HWND owner, CPoint pt, UINT message, UINT backImageResource, int corner,
                    int width, enumBackMode mode) {
    GetPaintManager().LoadBKImage(backImageResource, L"PNG");
    GetPaintManager().SetBackMode(mode, corner);
    return CreateWindowAt(owner, pt, message, width);
}

int MenuWnd::Create(HWND owner, CPoint pt, UINT message) {
    return CreateWindowAt(owner, pt, message, width_);
}

int MenuWnd::CreateWindowAt(HWND owner, CPoint pt, UINT message, int width) {
    message_ = message;
    ownerWindow_ = owner;
    anchor_ = pt;
    width_ = width;
    // Created width by width at the point; SetMenuPoint then gives it its real height and
    // position. On failure nothing is laid out.
    const HWND hwnd =
        MWindow::Create(owner, L"Menu Window", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                        CRect(pt, CSize(width, width)));
    if (hwnd == nullptr) {
        return 0;
    }
    SetMenuPoint();
    return 1;
}

void MenuWnd::SetMenuFont(const CString& face, int size, int style) {
    fontFace_ = face;
    fontSize_ = size;
    fontStyle_ = style;
}

void MenuWnd::SetMargins(int left, int top, int bottom) {
    leftMargin_ = left;
    topMargin_ = top;
    bottomMargin_ = bottom;
}

void MenuWnd::FitTitle(const CString& title) {
    const std::optional<FontFamily> family = GetPaintManager().FindTempFont(fontFace_.c_str());
    if (!family) {
        return;
    }
    // The menu only widens: a 100 px title with left margin 5 needs 100 + 30 + 5 + 4 = 139 px. An
    // unknown font face leaves the width as it is.
    const int needed = MenuItem::TitleWidth(*family, fontSize_, fontStyle_, title) +
                       MenuItem::kIconColumn + leftMargin_ + 4;
    if (needed > width_) {
        width_ = needed;
    }
}

MenuItem* MenuWnd::AddRow(const CString& title, UINT id) {
    // Rows start with an empty rect; SetMenuPoint gives them theirs.
    auto* row = dynamic_cast<MenuItem*>(
        GetPaintManager().CreateControl(this, L"MenuItem", id, CRect(), title.c_str(), 1, 1));
    if (row != nullptr) {
        row->SetFont(fontFace_.c_str(), fontSize_, fontStyle_);
    }
    return row;
}

int MenuWnd::AddMenu(const CString& title, UINT id, const CString& icon, int checkable, int check) {
    // Widened before the row exists, so the layout below already uses the final width.
    FitTitle(title);
    MenuItem* row = AddRow(title, id);
    if (row == nullptr) {
        return -1;
    }
    if (!icon.empty()) {
        row->SetImage(icon.c_str(), 4);
    }
    if (checkable) {
        row->SetCheckable(1);
        row->SetControlCheck(check > 0 ? 1 : 0);
    }
    // Settings recorded for this id before the row existed take effect now.
    ApplyPending(*row);
    SetMenuPoint();
    return -1;
}

int MenuWnd::AddMenu(const CString& title, UINT id, UINT iconResource, int checkable, int check) {
    const int result = AddMenu(title, id, CString(), checkable, check);
    // The icon is loaded after the row exists, looked up by id, and only for a nonzero resource.
    if (MenuItem* row = GetItem(id); row != nullptr && iconResource != 0) {
        row->SetImage(iconResource, L"PNG", 4);
    }
    return result;
}

int MenuWnd::AddSeparator(UINT id, const CString&) {
    MenuItem* row = AddRow(CString(), id);
    if (row == nullptr) {
        return -1;
    }
    row->SetSeparator(1);
    SetMenuPoint();
    return -1;
}

MenuItem* MenuWnd::GetItem(UINT id) {
    return dynamic_cast<MenuItem*>(GetControl(id));
}

MenuItem* MenuWnd::FindRow(const CString& id) {
    const auto lock = GetPaintManager().LockControls();
    for (const auto& control : GetControls()) {
        auto* row = dynamic_cast<MenuItem*>(control.get());
        if (row != nullptr && IdText(row->GetControlID()) == id) {
            return row;
        }
    }
    return nullptr;
}

MenuWnd::PendingItem& MenuWnd::Pending(const CString& id) {
    for (PendingItem& item : pending_) {
        if (item.id == id) {
            return item;
        }
    }
    // At most one entry per id; later calls overwrite fields of the same entry.
    pending_.push_back(PendingItem{id, {}, {}, {}, {}});
    return pending_.back();
}

void MenuWnd::ApplyPending(MenuItem& row) {
    const CString id = IdText(row.GetControlID());
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == id) {
            // Copied before the erase, which ends the element the iterator points at.
            const PendingItem item = *it;
            pending_.erase(it);
            ApplyPending(row, item);
            return;
        }
    }
}

void MenuWnd::ApplyPending(MenuItem& row, const PendingItem& item) {
    // Only fields that were set are applied; a title also widens the menu.
    if (item.title) {
        row.SetTitle(item.title->c_str());
        FitTitle(*item.title);
    }
    if (item.visible) {
        row.SetVisible(*item.visible);
    }
    if (item.enabled) {
        row.SetEnabled(*item.enabled);
    }
    if (item.check) {
        row.SetCheck(*item.check);
    }
}

void MenuWnd::SetItemTitle(const CString& id, const CString& title) {
    if (MenuItem* row = FindRow(id)) {
        row->SetTitle(title.c_str());
        FitTitle(title);
        // Title and visibility change the layout; enabling and checking below do not.
        SetMenuPoint();
    } else {
        Pending(id).title = title;
    }
}

void MenuWnd::SetItemVisible(const CString& id, int visible) {
    if (MenuItem* row = FindRow(id)) {
        row->SetVisible(visible);
        SetMenuPoint();
    } else {
        Pending(id).visible = visible;
    }
}

void MenuWnd::SetItemEnable(const CString& id, int enabled) {
    if (MenuItem* row = FindRow(id)) {
        row->SetEnabled(enabled);
    } else {
        Pending(id).enabled = enabled;
    }
}

void MenuWnd::SetItemCheck(const CString& id, int check) {
    if (MenuItem* row = FindRow(id)) {
        row->SetCheck(check);
    } else {
        Pending(id).check = check;
    }
}

void MenuWnd::SetMenuPoint() {
    // A zero top or bottom margin means 2 px.
    int y = topMargin_ != 0 ? topMargin_ : 2;
    {
        const auto lock = GetPaintManager().LockControls();
        for (const auto& control : GetControls()) {
            auto* row = dynamic_cast<MenuItem*>(control.get());
            if (row == nullptr) {
                // A plain control with the line id gets a 1 px line, inset from both sides, and
                // takes 4 px.
                if (control->GetControlID() == kSeparatorLineId && control->IsVisible()) {
                    control->SetRect(CRect(leftMargin_ + 4, y + 1, width_ - 9, y + 2));
                    y += 4;
                }
                continue;
            }
            row->SetRowValue(rowValue_);
            if (!row->IsVisible()) {
                // Hidden rows get an empty rect and take no height.
                row->SetRect(CRect());
            } else if (row->IsSeparator()) {
                row->SetRect(CRect(leftMargin_ + 1, y + 1, width_ - 1, y + 2));
                y += 4;
            } else {
                // With top 2 and rowHeight_ 24, two rows around a separator end at y = 2 + 24 + 4
                // + 24 = 54, and the window is 56 px tall.
                row->SetRect(CRect(2, y, width_ - 2, y + rowHeight_));
                y += rowHeight_;
                row->SetLeftMargin(leftMargin_);
                // A hover image, when set, replaces the hover colour.
                if (!hoverImage_.empty()) {
                    row->SetHoverImage(hoverImage_);
                } else {
                    row->SetHoverColor(hoverColor_);
                }
                if (!checkImage_.empty()) {
                    row->SetCheckImage(checkImage_);
                }
            }
        }
    }
    // Before Create there is no window, so only the rows are placed.
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    const CSize size(width_, y + (bottomMargin_ != 0 ? bottomMargin_ : 2));
    // At the point where it fits, else on the other side of it.
    PlaceNear(CRect(anchor_, size), CRect(CPoint(anchor_.x - size.cx, anchor_.y - size.cy), size));
    GetPaintManager().Invalidate();
}

void MenuWnd::InitUI(CRect) {
    // Rows created before this point pick up their pending settings here.
    const auto lock = GetPaintManager().LockControls();
    for (const auto& control : GetControls()) {
        if (auto* row = dynamic_cast<MenuItem*>(control.get())) {
            ApplyPending(*row);
        }
    }
}

LRESULT MenuWnd::OnMessage(UINT id, UINT code, UINT wparam, LPARAM) {
    // Only row choices and check toggles reach the owner, with the wparam as received and the id
    // passed in as lparam.
    if (code != MN_CLICKED && code != MN_CHECKCHANGED) {
        return 0;
    }
    // Posted rather than sent, so the owner handles it from its queue after this call returns.
    if (ownerWindow_ != nullptr) {
        ::PostMessageW(ownerWindow_, message_, wparam, static_cast<LPARAM>(id));
    }
    if (code == MN_CLICKED) {
        // A click closes the menu; a check toggle leaves it open.
        CloseWindow();
    }
    return 0;
}

void MenuWnd::PostNcDestroy() {
    // The window object must live on the heap and is gone once its window is destroyed.
    delete this;
}

}  // namespace LumoUI
