// The list of named entries on the program's pages (profiles, macros): one row per entry with
// an icon and its name, carrying a data value; hover and selection highlight, scrolling, and
// renaming in place, which the page starts with ShowEdit.
//
// Notifications (OnBaseMessage to the parent): MN_PRESSED (wparam = the row) when a row is
// pressed; MN_CLICKED (wparam = the row) on a left release over a row; MN_RCLICK (wparam = the
// new selection, -1 off the rows) on a right release inside the list; MN_EDITEND (wparam and
// lparam = the row) when a rename changed a row's text. The scroll bar's notifications go on to
// the parent, after a repaint.
//
// A rename that ends with an empty name stores and reports it (the page decides); one longer
// than the editor's limit keeps the old name. Only the rows in view are laid out and drawn.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "lumoui/controls/c_edit_window.h"
#include "lumoui/controls/list_view_range.h"
#include "lumoui/controls/row_text_cache.h"
#include "lumoui/core/m_image_list.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/gfx/image.h"
#include "lumoui/gfx/string_format.h"

namespace LumoUI {

class LUMOUI_API DListBox : public MPanel {
public:
    static constexpr int kDefaultRowHeight = 32;
    static constexpr int kIconColumn = 50;  // the text starts here
    static constexpr COLORREF kEditorBack = RGB(6, 24, 53);
    static constexpr ARGB kSelectColor = 0xFF10A8FD;

    DListBox(MObject* parent, UINT id, CRect rect, int visible);
    ~DListBox() override;

    const wchar_t* GetClassNameW() const override;  // "DListBox"
    void DrawControl(HDC& dc, CRect clip) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    void SetControlRect(CRect rect) override;
    int SetControlFocus(int focus) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    int OnControlRButtonUp(UINT flags, CPoint pt) override;
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;

    // --- images ---
    using MControlFont::SetImage;
    // The row icon: a strip of `count` frames (1 for the selected row, 0 for the others) read
    // from the skin folder and owned by the list; 0 when it cannot be read.
    int SetImage(const wchar_t* relativePath, int count) override;
    // The editor frame drawn behind a rename: four frames side by side, whatever `count` is.
    int SetEditImage(const wchar_t* relativePath, int count);
    // Only moves the editor right by another icon column.
    void SetImageList(MImageList* images) { images_ = images; }

    // --- rows ---
    // Append a row (data 0 in the first form), scroll to the end so that it shows; the index
    // of the last row.
    int AddString(const wchar_t* text, int flag);
    int AddString(const wchar_t* text, LONG data, int flag);
    // -1 for an index below -1 or past the last row; -1 (or an empty list) appends, another
    // index inserts before that row; then as AddString.
    int InsertString(int index, const wchar_t* text, int flag, LONG data);
    // Appends a row with flag 1 and scrolls back to the top; the index of the last row.
    int AddItem(const wchar_t* text, LONG data);
    // 0 for an index out of range; else clears hover and selection, deletes the row, 1.
    int DeleteItem(int index);
    int DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const { return selection_; }
    // 0 for an index below -1 or past the last row; 1 when unchanged; else selects, repaints, 1.
    int SetCurSel(int index);
    // The selected row's data; 0 without a selection.
    LONG GetCurData() const;
    // Selects the first row with `data`: its index, or -1 (selection kept).
    int SetCurData(LONG data);
    int FindItemData(LONG data) const;
    // The first row whose text is exactly `text`; -1 for none.
    int FindString(const wchar_t* text) const;
    LONG GetItemData(int index) const;
    int SetItemData(int index, LONG data);
    CString GetItemText(int index) const;
    // Replaces a row's text without a repaint; 1 when the row exists.
    int ModifyItemString(int index, const wchar_t* text);
    // Exchanges two rows without a repaint.
    void SwapItem(int a, int b);
    // Always the empty rectangle.
    CRect GetItemRect(int index) const;
    // Scrolls the least distance that shows row `index` whole; 1 when it moved.
    int EnsureVisible(int index);
    int GetHoverItem() const { return hover_; }

    // --- looks ---
    void SetItemHeight(int height);
    int GetItemHeight() const { return rowHeight_; }

    // --- renaming in place ---
    void EnableShowEdit(int on) { renaming_ = on != 0 ? 1 : 0; }
    // Opens the editor over the selected row's name.
    void ShowEdit();
    // Ends a rename: kept going when the edited row is still the selection and `force` is 0;
    // else a changed text replaces the row's and MN_EDITEND follows.
    void HideEdit(int force);
    // The longest name the editor takes (10 unless set).
    void SetEditLimit(int limit) { editLimit_ = std::max(1, limit); }
    int GetEditLimit() const { return editLimit_; }
    int GetEditItem() const { return edited_; }
    CEditWindow* GetEditor() const { return editor_.get(); }

private:
    using RowsLock = std::unique_lock<std::recursive_mutex>;
    struct Row {
        CString text;
        int flag = 0;
        LONG data = 0;
        CRect rect;  // in the cache, refreshed when drawn
    };

    bool Valid(int index) const { return index >= 0 && static_cast<size_t>(index) < rows_.size(); }
    int ContentWidth() const;
    ListViewRange ViewRange() const;
    int RowAt(CPoint content) const;
    CRect RowWindowRect(int index) const;
    // The editor's rectangle over row `index`, in window pixels.
    CRect EditorRect(int index) const;
    // After rows were added: the bar follows and the list scrolls to the end or the top.
    int Appended(bool toEnd);
    void SetHover(int hover);
    void Scrolled();
    void DropEdit();
    void RenderCache(HDC& dc, const ListViewRange& view);

    mutable std::recursive_mutex rowsLock_;
    std::vector<Row> rows_;
    int hover_ = -1;
    int selection_ = -1;
    int first_ = -1;
    int last_ = -1;
    int copyOffset_ = 0;
    int rowHeight_ = kDefaultRowHeight;
    int edited_ = -1;
    int renaming_ = 0;
    int editLimit_ = CEditWindow::kDefaultLimit;
    std::unique_ptr<Image> icon_;
    CSize iconSize_;
    std::unique_ptr<Image> editImage_;
    CSize editFrame_;
    ARGB hoverColor_ = kSelectColor;
    ARGB selectColor_ = kSelectColor;
    StringFormat format_;
    std::unique_ptr<CEditWindow> editor_;
    MImageList* images_ = nullptr;
    CPoint mouse_{-1, -1};
    bool mouseInside_ = false;
    RowTextCache texts_;
};

}  // namespace LumoUI
