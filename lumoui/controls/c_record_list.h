// The list of a macro's recorded events: one row per event with its key name, "Key Down" or
// "Key Up" and its delay in milliseconds, which the user edits in place by clicking the delay
// cell. The macro page appends rows while recording, patches the delay of the last row,
// reorders and deletes rows and reads them back to store the macro.
//
// Notifications (OnBaseMessage to the parent): MN_PRESSED (wparam = the new selection, -1 off
// the rows) on every left press inside the enabled list; MN_RCLICK (wparam = the row) on a
// right release over a row; MN_EDITEND (wparam and lparam = the row) when an in-place edit
// changed a delay. The scroll bar's notifications go on to the parent, after a repaint.
//
// Only the rows in view are laid out and drawn: a list of thousands of events scrolls as
// fast as one of ten.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "lumoui/controls/c_edit_window.h"
#include "lumoui/controls/list_view_range.h"
#include "lumoui/controls/record_item.h"
#include "lumoui/controls/row_text_cache.h"
#include "lumoui/core/m_image_list.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/gfx/string_format.h"

namespace LumoUI {

class LUMOUI_API CRecordList : public MPanel {
public:
    static constexpr int kDefaultRowHeight = 41;
    // The delays a macro event can hold; an edited delay outside them is clamped.
    static constexpr int kMinDelay = 0;
    static constexpr int kMaxDelay = 31000;
    // A cleared delay cell stores this.
    static constexpr int kEmptyDelay = 10;
    static constexpr int kDelayDigits = 5;
    static constexpr ARGB kSelectColor = 0xFF10A8FD;
    // The columns, in the row's pixels.
    static constexpr int kNameLeft = 0, kNameRight = 160;
    static constexpr int kTypeLeft = 180, kTypeRight = 280;
    static constexpr int kDelayLeft = 300, kDelayRight = 420;

    CRecordList(MObject* parent, UINT id, CRect rect, int visible);
    ~CRecordList() override;

    const wchar_t* GetClassNameW() const override;  // "CRecordList"
    void DrawControl(HDC& dc, CRect clip) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    void SetControlRect(CRect rect) override;
    int SetControlFocus(int focus) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlRButtonUp(UINT flags, CPoint pt) override;
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;

    // --- rows ---
    // Appends a row and scrolls to the end so that it shows; its index.
    int AddString(CString text, int type, int code, int delay);
    // The delay of the last row; false (nothing changed) for an empty list.
    bool UpdateDelayTime(int delay);
    int GetItemCount() const;
    int GetCurSel() const { return selection_; }
    // 0 for an index below -1 or past the last row; 1 when it was the selection already;
    // else selects it (-1: none), repaints and gives 1.
    int SetCurSel(int index);
    // 0 for an index out of range; else clears hover and selection, deletes the row and gives 1.
    int DeleteItem(int index);
    int DeleteAllItems();
    // Exchanges two valid, different rows without a repaint (the caller repaints).
    void SwapItem(int a, int b);
    // The rows, still owned by the list.
    std::vector<RecordItem*> GetRecordItems();
    // Scrolls the least distance that shows row `index` whole; 1 when it moved.
    int EnsureVisible(int index);
    int GetHoverItem() const { return hover_; }

    // --- looks ---
    void SetItemHeight(int height);
    int GetItemHeight() const { return rowHeight_; }
    // Kept, not drawn.
    void SetImageList(MImageList* images) { images_ = images; }

    // --- delay editing in place ---
    void EnableShowEdit(int on) { editing_ = on != 0 ? 1 : 0; }
    // Opens the editor over the selected row's delay cell.
    void ShowEdit();
    // Ends the edit: kept going when the edited row is still the selection and `force` is 0;
    // else the typed delay (empty: 10; clamped to the delay range) replaces the row's when it
    // differs, with MN_EDITEND.
    void HideEdit(int force);
    int GetEditItem() const { return edited_; }
    CEditWindow* GetEditor() const { return editor_.get(); }

private:
    using RowsLock = std::unique_lock<std::recursive_mutex>;

    bool Valid(int index) const { return index >= 0 && static_cast<size_t>(index) < rows_.size(); }
    int ContentWidth() const { return rect_.Width() - kScrollThickness; }
    ListViewRange ViewRange() const;
    // The row under a point of the list's content (the router's coordinates); -1 for none.
    int RowAt(CPoint content) const;
    // Row `index` in the window's client pixels, as scrolled now.
    CRect RowWindowRect(int index) const;
    void RowsChanged();
    void SetHover(int hover);
    // After the list scrolled: the open edit ends and the row under the mouse is hovered.
    void Scrolled();
    void OpenEditor(int row);
    void RenderCache(HDC& dc, const ListViewRange& view);

    mutable std::recursive_mutex rowsLock_;
    std::vector<std::unique_ptr<RecordItem>> rows_;
    int hover_ = -1;
    int selection_ = -1;
    int first_ = -1;  // the rows drawn last
    int last_ = -1;
    int copyOffset_ = 0;
    int rowHeight_ = kDefaultRowHeight;
    int edited_ = -1;
    int editing_ = 1;
    std::unique_ptr<CEditWindow> editor_;
    ARGB hoverColor_ = kSelectColor;
    ARGB selectColor_ = kSelectColor;
    Color highlightText_{0xFFFFFFFF};
    StringFormat format_;
    MImageList* images_ = nullptr;
    CPoint mouse_{-1, -1};  // the last mouse point, in window pixels
    bool mouseInside_ = false;
    RowTextCache texts_;
};

}  // namespace LumoUI
