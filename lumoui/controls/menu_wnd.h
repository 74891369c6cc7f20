// A context menu: a pop-up of MenuItem rows that reports the row chosen to its owner window as
// a posted message, then closes and deletes itself. Allocate it with new; it owns itself.
//
//     auto* menu = new LumoUI::MenuWnd(this);                 // this: the owning dialog
//     menu->Create(GetSafeHwnd(), cursor, 1825, L"", 30, 200, LumoUI::BackModeFrame);
//     menu->AddMenu(L"Copy", 606, L"", 0, -1);
//     menu->AddMenu(L"Paste", 607, L"", 0, -1);
//     menu->ShowModal(SW_SHOWNORMAL);  // returns once the menu has gone (and deleted itself)
//     // The owner window then gets message 1825 with lParam = 606 or 607 when a row was
//     // chosen, nothing when the menu was closed with Escape or a click elsewhere.
//
// The menu opens with its top-left at the given screen point, or on the other side of the
// point where the work area ends there. A title wider than the menu widens it.
#pragma once

#include <optional>
#include <vector>

#include "lumoui/controls/m_popup_wnd.h"
#include "lumoui/controls/menu_item.h"

namespace LumoUI {

class LUMOUI_API MenuWnd : public MPopupWnd {
public:
    explicit MenuWnd(MObject* owner);

    const wchar_t* GetWindowClassName() const override;  // "LumoMenu"

    // Makes the (hidden) window titled "Menu Window" at `pt` (screen) with the background
    // `backImage` (skin-relative; none when empty) drawn by `mode` with `corner`, `width`
    // pixels wide. 1 when the window exists. Rows are added afterwards, then ShowModal.
    int Create(HWND owner, CPoint pt, UINT message, const CString& backImage, int corner, int width,
               enumBackMode mode);
    // The background from an image resource of the program.
    int Create(HWND owner, CPoint pt, UINT message, UINT backImageResource, int corner, int width,
               enumBackMode mode);
    // No background image.
    int Create(HWND owner, CPoint pt, UINT message);

    // Appends a row titled `title` whose choice posts the menu message with lParam `id`;
    // `icon` (skin-relative, empty for none) is a strip of 4 frames: normal, hover, pressed,
    // disabled. A `checkable` row toggles its check instead of closing the menu; `check` is
    // its first check (-1: unchecked). Widens the menu for a long title and lays it out
    // again. -1.
    int AddMenu(const CString& title, UINT id, const CString& icon, int checkable = 0,
                int check = -1);
    int AddMenu(const CString& title, UINT id, UINT iconResource, int checkable, int check);
    // Appends a separator line (it takes no mouse input).
    int AddSeparator(UINT id, const CString& unused = CString());

    // Settings of the row whose identifier reads `id` in decimal; remembered and applied when
    // such a row is added, when there is none yet.
    void SetItemTitle(const CString& id, const CString& title);
    void SetItemVisible(const CString& id, int visible);
    void SetItemEnable(const CString& id, int enabled);
    void SetItemCheck(const CString& id, int check);
    MenuItem* GetItem(UINT id);

    // Lays the rows out from the top margin and sizes the window to them.
    void SetMenuPoint();

    // Looks: the hovered row's colour or image (stretched over it), the check mark's image,
    // the text; rows pick them up at the next layout.
    void SetHoverColor(Color color) { hoverColor_ = color; }
    void SetHoverImage(const CString& path) { hoverImage_ = path; }
    void SetCheckImage(const CString& path) { checkImage_ = path; }
    void SetMenuFont(const CString& face, int size, int style);
    void SetRowHeight(int height) { rowHeight_ = height; }
    void SetMargins(int left, int top, int bottom);

    UINT GetMenuMessage() const { return message_; }
    HWND GetOwnerWindow() const { return ownerWindow_; }
    int GetMenuWidth() const { return width_; }
    CPoint GetAnchor() const { return anchor_; }

    // --- MDialog ---
    // Applies the row settings given before the rows existed.
    void InitUI(CRect client) override;
    // A row's choice or check change: posted to the owner window as the menu message
    // (wParam: the notification's wparam, lParam: the row's identifier); a choice closes the
    // menu.
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    // The window has gone: the menu deletes itself.
    void PostNcDestroy() override;

private:
    struct PendingItem {
        CString id;
        std::optional<CString> title;
        std::optional<int> visible;
        std::optional<int> enabled;
        std::optional<int> check;
    };

    int CreateWindowAt(HWND owner, CPoint pt, UINT message, int width);
    MenuItem* AddRow(const CString& title, UINT id);
    MenuItem* FindRow(const CString& id);
    PendingItem& Pending(const CString& id);
    void ApplyPending(MenuItem& row);
    void ApplyPending(MenuItem& row, const PendingItem& item);
    // Widens the menu for a title that does not fit a row.
    void FitTitle(const CString& title);

    UINT message_ = 0;
    HWND ownerWindow_ = nullptr;
    CPoint anchor_;
    CString fontFace_;
    int fontSize_;
    int fontStyle_ = 0;
    int leftMargin_ = 5;
    int rowHeight_ = 35;
    int width_ = 300;
    int rowValue_ = 0;
    int topMargin_ = 6;
    int bottomMargin_ = 6;
    CString hoverImage_;
    Color hoverColor_{0xFF10A8FD};
    CString checkImage_;
    std::vector<PendingItem> pending_;
};

}  // namespace LumoUI
