// A general list of text rows, each with a data value and an optional icon of an image list:
// hover and selection highlight, scrolling, rows swapped or renamed in place (with the
// CEditWindow editor), and the selected row as the picture of a drag.
//
// Notifications (OnBaseMessage to the parent, wparam = the row index): MN_PRESSED (1) on a
// left press, MN_CLICKED (2) on the release over a row, MN_DBLCLK (3), MN_RCLICK (5) on a
// right release, and MN_EDITEND (29, lparam = the row as well) after a rename changed a row.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lumoui/controls/c_edit_window.h"
#include "lumoui/core/m_image_list.h"
#include "lumoui/core/m_panel.h"

namespace LumoUI {

class LUMOUI_API MListBox : public MPanel {
public:
    static constexpr int kDefaultRowHeight = 30;

    MListBox(MObject* parent, UINT id, CRect rect, int visible);
    ~MListBox() override;

    const wchar_t* GetClassNameW() const override;  // "MListBox"
    void DrawControl(HDC& dc, CRect clip) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    int SetControlFocus(int focus) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    int OnControlLButtonDblClk(UINT flags, CPoint pt) override;
    int OnControlRButtonUp(UINT flags, CPoint pt) override;
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;
    const Bitmap* GetControlDropBitmap() override;

    // --- rows ---
    int AddString(const wchar_t* text, uintptr_t data = 0, int image = -1);
    // Before `index` (-1 or past the end: appended); the new row's index.
    int InsertString(int index, const wchar_t* text, uintptr_t data = 0, int image = -1);
    // 1 when the row existed.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(rows_.size()); }
    CString GetText(int index) const;
    int SetText(int index, const wchar_t* text);
    uintptr_t GetItemData(int index) const;
    int SetItemData(int index, uintptr_t data);
    // The row whose data is `data`; -1 for none.
    int FindItemData(uintptr_t data) const;
    // Exchanges two rows (the selection follows its row); 1 when both exist.
    int SwapItems(int first, int second);
    int GetCurSel() const { return selection_; }
    // -1 clears the selection; the previous selection.
    int SetCurSel(int index);
    int GetHoverItem() const { return hover_; }

    // --- looks ---
    void SetItemHeight(int height);
    int GetItemHeight() const { return rowHeight_; }
    // Icons from `images` (not owned), drawn left of the text.
    void SetImageList(MImageList* images) { images_ = images; }
    void SetColors(ARGB hover, ARGB selection);

    // --- renaming ---
    void EnableShowEdit(int on) { renaming_ = on != 0 ? 1 : 0; }
    // Puts the editor over the selected row.
    void ShowEdit();
    // Ends a rename: kept going when the edited row is still the selection and `force` is
    // 0; else the text is read and, when it changed, stored and reported.
    void HideEdit(int force);
    CEditWindow* GetEditor() const { return editor_.get(); }

private:
    struct Row {
        CString text;
        uintptr_t data = 0;
        int image = -1;
    };

    // The row under a point in content coordinates; -1 for none.
    int RowAt(CPoint pt) const;
    // A row's rectangle in window coordinates, scrolled.
    CRect RowRect(int index) const;
    void DrawRow(HDC& dc, int index, CRect place);
    void Changed();

    std::vector<Row> rows_;
    int rowHeight_ = kDefaultRowHeight;
    int hover_ = -1;
    int selection_ = -1;
    int pressed_ = -1;
    MImageList* images_ = nullptr;
    ARGB hoverColor_ = 0x4010A8FD;
    ARGB selectColor_ = 0xFF10A8FD;
    int renaming_ = 1;
    int edited_ = -1;
    std::unique_ptr<CEditWindow> editor_;
    Bitmap dragImage_;
};

}  // namespace LumoUI
