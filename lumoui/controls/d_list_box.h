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
#include <utility>
#include <vector>

#include "lumoui/controls/c_edit_window.h"
#include "lumoui/controls/row_list_panel.h"
#include "lumoui/controls/row_text_cache.h"
#include "lumoui/core/m_image_list.h"
#include "lumoui/gfx/image.h"
#include "lumoui/gfx/string_format.h"

namespace LumoUI {

class LUMOUI_API DListBox : public RowListPanel {
public:
    static constexpr int kDefaultRowHeight = 32;
    static constexpr int kIconColumn = 50;  // the text starts here
    static constexpr COLORREF kEditorBack = RGB(6, 24, 53);
    static constexpr ARGB kSelectColor = 0xFF10A8FD;

    DListBox(MObject* parent, UINT id, CRect rect, int visible);
    ~DListBox() override;

    const wchar_t* GetClassNameW() const override;  // "DListBox"
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    int OnControlRButtonUp(UINT flags, CPoint pt) override;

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
    // Always the empty rectangle.
    CRect GetItemRect(int index) const;

    // --- renaming in place ---
    void EnableShowEdit(int on) { renaming_ = on != 0 ? 1 : 0; }
    // Opens the editor over the selected row's name.
    void ShowEdit();
    // HideEdit (RowListPanel) stores a changed name no longer than the limit.
    // The longest name the editor takes (10 unless set).
    void SetEditLimit(int limit) { editLimit_ = std::max(1, limit); }
    int GetEditLimit() const { return editLimit_; }

private:
    struct Row {
        CString text;
        int flag = 0;
        LONG data = 0;
        CRect rect;  // in the cache, refreshed when drawn
    };

    size_t RowCount() const override { return rows_.size(); }
    void EraseRow(size_t index) override { rows_.erase(rows_.begin() + static_cast<long>(index)); }
    void ClearRows() override { rows_.clear(); }
    void SwapRows(size_t a, size_t b) override { std::swap(rows_[a], rows_[b]); }
    void DrawRows(Graphics& g, const ListViewRange& view, const Font& font) override;
    // Narrower by the scroll bar only while it shows.
    int ContentWidth() const override;
    // The editor's rectangle over row `index`, in window pixels.
    CRect EditorRect(int index) const;
    bool StoreEdit(int row, const CString& text) override;
    // The row shows its name again.
    void EditClosed() override;

    std::vector<Row> rows_;
    int renaming_ = 0;
    int editLimit_ = CEditWindow::kDefaultLimit;
    std::unique_ptr<Image> icon_;
    CSize iconSize_;
    std::unique_ptr<Image> editImage_;
    CSize editFrame_;
    ARGB hoverColor_ = kSelectColor;
    ARGB selectColor_ = kSelectColor;
    StringFormat format_;
    MImageList* images_ = nullptr;
    RowTextCache texts_;
};

}  // namespace LumoUI
