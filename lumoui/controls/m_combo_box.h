// A drop-down list: a box showing the selected item's text, and on a click a pop-up list of
// the items (CComboBoxWnd) below the box, or above it where the work area ends. Items carry a
// text, a data value, an image path and a colour.
//
//     auto* box = static_cast<MComboBox*>(CreateControl(L"MComboBox", 240, rect, L"", 1, 1));
//     box->SetImage(L"img_combobox.png", 4);
//     box->AddItem(L"English", 1033);
//     box->AddItem(L"Français", 1036);
//     box->SelectData(1033);
//     // On OnMessage(240, MN_CLICKED, row, 0): box->GetCurData() is the choice.
//
// The user chooses with the pointer in the drop-down, with the keys there (arrows, Home, End,
// Page Up and Down, Enter; a typed character jumps to the next item starting with it), or,
// while the box has the focus and is closed, with the arrows, Home, End, a typed character or
// the wheel; F4, Alt+Down and Space open the drop-down. Every choice notifies the parent
// MN_CLICKED (row, 0). The drop-down closes on Escape, a click elsewhere, and when the window
// moves or hides. SetCurSel and the other setters notify nothing.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "lumoui/controls/cached_text.h"
#include "lumoui/controls/combo_item.h"
#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class CComboBoxWnd;

class LUMOUI_API MComboBox : public MControlFont {
public:
    static constexpr int kStates = 4;
    static constexpr int kRowHeight = 30;
    static constexpr int kMaxRows = 5;

    MComboBox(MObject* parent, UINT id, CRect rect, int visible, int enabled);
    // Closes a drop-down that is still open.
    ~MComboBox() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // The drop-down's choice (0, MN_CLICKED, row, 19) and its closing (0, 22, ...); the move or
    // hiding of the window closes the drop-down.
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(int enabled) override;
    void SetControlVisible(int visible) override;
    void SetTextColor(Color color) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;
    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;

    // --- items ---
    // Appends; the index of the last item.
    int AddItem(const wchar_t* text, long data = 0, const wchar_t* icon = L"",
                Color color = Color(0xFF000000));
    // Before `index` (-1 or the count: appended); the index of the last item, or -1 (nothing
    // inserted) for an index below -1 or past the count. A selection at or after the place
    // moves along with its item.
    int InsertItem(int index, const wchar_t* text, long data = 0, const wchar_t* icon = L"",
                   Color color = Color(0xFF000000));
    // 1 when the item existed. Deleting the selected item leaves nothing selected; a
    // selection after it moves along with its item.
    int DeleteItem(int index);
    // No items and no selection; 1.
    int DelAllItems();
    int GetCount() const;
    CString GetItemText(int index) const;
    // 1 for a valid index; the title follows when the item is selected.
    int SetItemText(int index, const CString& text);
    int SetItemData(int index, long data);
    // 0 for an index out of range.
    long GetItemData(int index) const;

    // --- selection ---
    // -1 clears the selection and the shown text; an index out of range gives 0 and changes
    // nothing; else 1. Notifies nothing.
    int SetCurSel(int index);
    int GetCurSel() const { return selection_; }
    // The selected item's data; 0 without a selection.
    long GetCurData() const;
    // The first item with that data, -1 for none.
    int FindData(long data) const;
    // Selects the first item with that data: 1, or 0 (the selection kept) when there is none.
    int SelectData(long data);

    // --- the drop-down ---
    // Opens it (a drop-down still open is closed first); false when it cannot be made.
    bool OpenDropDown();
    // Asks an open drop-down to close.
    void CloseDropDown();
    bool IsDropped() const { return dropped_; }
    CComboBoxWnd* GetDropDown() const { return popup_; }
    // Where the drop-down goes for this box, in screen coordinates: below the box, or above it
    // when the work area `work` ends too soon below.
    CRect DropDownRect(const CRect& work) const;

    // --- looks ---
    // The drop-down's background, drawn as a nine-grid with 6-pixel corners: a skin image
    // path, or an image resource of the program.
    void SetBackImage(const wchar_t* path);
    void SetBackImage(UINT resourceId, const CString& type = L"PNG");
    // Images of the drop-down's scroll bar (toolkit resources; 0: the skin files).
    void SetScrollResID(UINT vertical, UINT horizontal);
    // Stores the four margins (left, top, right, bottom) and repaints; the face keeps its
    // fixed frame margins.
    void SetShowModeMID(int left, int top, int right, int bottom);
    // 0 normal, 1 hovered, 2 pressed, 3 disabled.
    int GetState() const { return state_; }
    // The text's rectangle in control coordinates.
    CRect GetTextRect() const { return textRect_; }

private:
    bool ValidIndex(int index) const;  // under the items lock
    // Selects `index` and tells the parent, as a choice of the user does.
    void ChooseFromKeys(int index);
    void ShowState(int state);
    // The rectangle of the box in its window's client pixels (containers may scroll it).
    CRect ClientRectOfBox() const;

    mutable std::mutex itemsLock_;
    std::vector<ComboItem> items_;
    std::atomic<int> selection_{-1};
    CComboBoxWnd* popup_ = nullptr;
    int state_ = 0;
    bool dropped_ = false;
    // The press that began on the open drop-down's box closes it and opens nothing.
    bool pressClosed_ = false;
    uint64_t dismissedAt_ = 0;  // when the drop-down last closed for a click elsewhere
    CString backImage_;
    UINT backResource_ = 0;
    CString backType_ = L"PNG";
    UINT scrollVertical_ = 0;
    UINT scrollHorizontal_ = 0;
    int margins_[4] = {8, 8, 36, 8};
    CRect textRect_;
    CachedText text_;
};

}  // namespace LumoUI
