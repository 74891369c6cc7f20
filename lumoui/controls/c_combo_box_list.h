// The list inside a combo box's drop-down: rows of 30 pixels with the hover and pressed
// highlight, scrolled by its vertical bar and the wheel. Only the rows in view are laid out and
// drawn, so a list of any length opens and scrolls at the same cost.
//
// A row chosen (a release after a press on it, or Enter on the highlighted row) is reported to
// the parent as MN_CLICKED (row, 19). The arrows, Home, End, Page Up and Page Down move the
// highlight, and a typed character moves it to the next row starting with that character.
#pragma once

#include <mutex>
#include <vector>

#include "lumoui/controls/combo_item.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/gfx/string_format.h"

namespace LumoUI {

class LUMOUI_API CComboBoxList : public MPanel {
public:
    static constexpr int kRowHeight = 30;
    // What MN_CLICKED carries in lparam.
    static constexpr LPARAM kChosen = 19;

    // Always enabled, whatever `enabled` says.
    CComboBoxList(MObject* parent, UINT id, CRect rect, int visible, int enabled = 1);

    void DrawControl(HDC& dc, CRect clip) override;
    // A move of its scroll bar repaints the rows; notifications go on to the parent.
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    // Keeps the content height of the rows.
    void SetControlRect(CRect rect) override;
    // The rows are no child controls: the list takes points as the window has them and
    // places its rows itself.
    int OnMousePointChange(CPoint& pt) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    // The wheel moves the position by twice the bar's step while the rows do not fit.
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;
    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;
    // Typed characters (WM_CHAR) look for a row.
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void SetTextColor(Color color) override;

    // --- rows ---
    int AddItem(const wchar_t* text, long data, const wchar_t* icon, Color color);
    // Replaces every row at once (what a combo box hands over when it opens).
    void SetItems(std::vector<ComboItem> items);
    int DelAllItems();
    int GetCount() const;
    CString GetItemText(int index) const;
    // Count x 30.
    int GetListHeight() const;

    // --- highlight and view ---
    int GetHoverItem() const { return hover_; }
    int GetPressedItem() const { return pressed_; }
    // Highlights `index` (-1: none) and scrolls it into view.
    void SetHoverItem(int index);
    // Scrolls just far enough for the whole row to be in view.
    void EnsureVisible(int index);
    // The rows in view, first and last (-1 for both when there are none).
    int GetFirstVisible() const { return first_; }
    int GetLastVisible() const { return last_; }
    // Where a row lies in window coordinates, scrolled; empty for a row out of range.
    CRect GetRowRect(int index) const;
    // The row under a point (window coordinates), -1 for none.
    int RowAt(CPoint pt) const;

private:
    // Where row `index` lies, whether or not there is such a row.
    CRect RowPlace(int index) const;
    // The width the rows take: less the bar while it shows.
    int RowsWidth() const;
    // Recomputes the rows in view from the scroll position.
    void UpdateVisibleRows();
    void SetContentHeight();
    // Moves the highlight; with `scroll`, brings it into view.
    void Highlight(int index, bool scroll);
    void Choose(int index);
    // The next row after the highlight whose text starts with `c` (case aside), -1 for none.
    int FindByInitial(wchar_t c) const;

    mutable std::mutex itemsLock_;
    std::vector<ComboItem> items_;
    int hover_ = -1;
    int pressed_ = -1;
    int first_ = -1;
    int last_ = -1;
    int drawOffset_ = 0;
    CPoint lastPoint_{-1, -1};
    bool pointerInside_ = false;
    StringFormat format_;
    Color highlightTextColor_{0xFFFFFFFF};
    Color selectedBackColor_;
    Color hoverBackColor_;
};

}  // namespace LumoUI
