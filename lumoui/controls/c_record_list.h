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
#include <utility>
#include <vector>

#include "lumoui/controls/c_edit_window.h"
#include "lumoui/controls/record_item.h"
#include "lumoui/controls/row_list_panel.h"
#include "lumoui/controls/row_text_cache.h"
#include "lumoui/core/m_image_list.h"
#include "lumoui/gfx/string_format.h"

namespace LumoUI {

class LUMOUI_API CRecordList : public RowListPanel {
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
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlRButtonUp(UINT flags, CPoint pt) override;

    // --- rows ---
    // Appends a row and scrolls to the end so that it shows; its index.
    int AddString(CString text, int type, int code, int delay);
    // The delay of the last row; false (nothing changed) for an empty list.
    bool UpdateDelayTime(int delay);
    // The rows, still owned by the list.
    std::vector<RecordItem*> GetRecordItems();

    // --- looks ---
    // Kept, not drawn.
    void SetImageList(MImageList* images) { images_ = images; }

    // --- delay editing in place ---
    void EnableShowEdit(int on) { editing_ = on != 0 ? 1 : 0; }
    // Opens the editor over the selected row's delay cell.
    void ShowEdit();
    // HideEdit (RowListPanel) stores the typed delay (empty: 10; clamped to the delay range)
    // when it differs from the row's.

private:
    size_t RowCount() const override { return rows_.size(); }
    void EraseRow(size_t index) override { rows_.erase(rows_.begin() + static_cast<long>(index)); }
    void ClearRows() override { rows_.clear(); }
    void SwapRows(size_t a, size_t b) override { std::swap(rows_[a], rows_[b]); }
    void DrawRows(Graphics& g, const ListViewRange& view, const Font& font) override;
    // The scroll bar's width is kept free whether it shows or not.
    int ContentWidth() const override { return rect_.Width() - kScrollThickness; }
    void OpenEditor(int row);
    bool StoreEdit(int row, const CString& text) override;

    std::vector<std::unique_ptr<RecordItem>> rows_;
    int editing_ = 1;
    ARGB hoverColor_ = kSelectColor;
    ARGB selectColor_ = kSelectColor;
    Color highlightText_{0xFFFFFFFF};
    StringFormat format_;
    MImageList* images_ = nullptr;
    RowTextCache texts_;
};

}  // namespace LumoUI
