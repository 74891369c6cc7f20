// What the toolkit's row lists (DListBox, CRecordList) have in common: rows of one height in a
// panel scrolled by its vertical bar, of which only those in view are laid out and drawn into
// a cache; the hovered and the selected row; the wheel; and the one editor window with which a
// row is edited in place. Each list keeps its own rows, says how they draw and how a press
// and an edit act on them.
//
// The scroll bar's notifications end an open edit, hover the row now under a resting mouse and
// go on to the parent after a repaint. A list that loses the focus ends its edit.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "lumoui/controls/c_edit_window.h"
#include "lumoui/controls/list_view_range.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/gfx/font.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

class LUMOUI_API RowListPanel : public MPanel {
public:
    ~RowListPanel() override;

    void DrawControl(HDC& dc, CRect clip) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    void SetControlRect(CRect rect) override;
    int SetControlFocus(int focus) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;

    int GetItemCount() const;
    int GetCurSel() const { return selection_; }
    // 0 for an index below -1 or past the last row; 1 when it was the selection already;
    // else selects it (-1: none), repaints and gives 1.
    int SetCurSel(int index);
    // 0 for an index out of range; else clears hover and selection, deletes the row and gives 1.
    // An edit of that row ends without storing what was typed.
    int DeleteItem(int index);
    int DeleteAllItems();
    // Exchanges two valid, different rows without a repaint (the caller repaints); an open
    // edit stays with its row.
    void SwapItem(int a, int b);
    // Scrolls the least distance that shows row `index` whole; 1 when it moved.
    int EnsureVisible(int index);
    int GetHoverItem() const { return hover_; }

    void SetItemHeight(int height);
    int GetItemHeight() const { return rowHeight_; }

    // Ends an edit: kept going when the edited row is still the selection and `force` is 0;
    // else a changed text that the list stores for its row is told with MN_EDITEND (wparam
    // and lparam = the row).
    void HideEdit(int force);
    int GetEditItem() const { return edited_; }
    CEditWindow* GetEditor() const { return editor_.get(); }

protected:
    using RowsLock = std::unique_lock<std::recursive_mutex>;

    RowListPanel(MObject* parent, UINT id, CRect rect, int visible, int rowHeight);

    // --- the rows, which the list keeps: called with the rows' lock held ---
    virtual size_t RowCount() const = 0;
    virtual void EraseRow(size_t index) = 0;
    virtual void ClearRows() = 0;
    virtual void SwapRows(size_t a, size_t b) = 0;
    // Draws the rows `view` shows, each at its place in the cache (row - view.first rows down).
    virtual void DrawRows(Graphics& g, const ListViewRange& view, const Font& font) = 0;

    // The rows' width: the list less its scroll bar.
    virtual int ContentWidth() const = 0;
    // What was typed into row `row`'s editor, changed: whether the row took it.
    virtual bool StoreEdit(int row, const CString& text) = 0;
    // The editor has just closed.
    virtual void EditClosed() {}

    bool Valid(int index) const { return index >= 0 && static_cast<size_t>(index) < RowCount(); }
    ListViewRange ViewRange() const;
    // The row under a point of the list's content (the router's coordinates); -1 for none.
    int RowAt(CPoint content) const;
    // Row `index` in the window's client pixels, as scrolled now.
    CRect RowWindowRect(int index) const;
    // After rows were added: the bar follows, the list scrolls to the end or the top and
    // repaints; the index of the last row.
    int RowsAppended(bool toEnd);
    // After rows were removed or resized: the bar follows and the list repaints.
    void RowsChanged();
    void SetHover(int hover);
    // After the list scrolled: the open edit ends and the row under the mouse is hovered.
    void Scrolled();
    // Closes the editor without storing what it holds.
    void DropEdit();

    mutable std::recursive_mutex rowsLock_;
    int hover_ = -1;
    int selection_ = -1;
    int rowHeight_;
    int edited_ = -1;
    std::unique_ptr<CEditWindow> editor_;
    bool mouseInside_ = false;

private:
    void RenderCache(HDC& dc, const ListViewRange& view);

    int first_ = -1;  // the rows drawn last
    int last_ = -1;
    int copyOffset_ = 0;
    CPoint mouse_{-1, -1};  // the last mouse point, in window pixels
};

}  // namespace LumoUI
