/*
 * A list of named rows built on RowListPanel: rows_ holds each row's text, flag, data and last
 * drawn rectangle, and the panel reaches rows_ through the overrides for counting, erasing,
 * swapping, drawing and storing renames. The row lookups and edits here take rowsLock_. The mouse
 * handlers move the selection and send the MN_ notifications. ShowEdit opens a CEditWindow over
 * the selected row; HideEdit, in the panel, commits through StoreEdit, and EditClosed repaints.
 */
#include "lumoui/controls/d_list_box.h"

#include <algorithm>

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/nine_grid.h"

namespace LumoUI {

namespace {

// The rename frame image has four frames, and frame 1 is drawn.
constexpr int kEditFrames = 4;
constexpr int kEditFrame = 1;  // the frame drawn behind a rename
constexpr int kEditCorner = 6;
// The frame starts 47 pixels from the left wherever the editor sits.
constexpr int kEditFrameLeft = 47;
constexpr int kEditFrameRightGap = 6;
constexpr int kEditorRightGap = 10;

std::unique_ptr<Image> LoadSkinImage(const wchar_t* relativePath) {
    // A null or empty path loads nothing.
    if (relativePath == nullptr || *relativePath == 0) {
        return nullptr;
    }
    return MRender::LoadImageFromFile(GetSkinFolder() + relativePath);
}

}  // namespace

DListBox::DListBox(MObject* parent, UINT id, CRect rect, int visible)
    : RowListPanel(parent, id, rect, visible, kDefaultRowHeight),
      format_(
          MakeStringFormat(StringFormatFlagsNoWrap, StringAlignmentNear, StringAlignmentCenter)) {
    textColor_ = Color(0xFFFFFFFF);
    dblClk_ = 0;  // a double click is one more press
}

DListBox::~DListBox() = default;

const wchar_t* DListBox::GetClassNameW() const {
    return L"DListBox";
}

// --- images ---

int DListBox::SetImage(const wchar_t* relativePath, int count) {
    std::unique_ptr<Image> image = LoadSkinImage(relativePath);
    // A count below 1 is rejected, which avoids dividing by zero, and a failure keeps the previous
    // icon; a 100x32 image with count 2 gives 50x32 icons.
    if (image == nullptr || count < 1) {
        return 0;
    }
    iconSize_ = CSize(image->GetWidth() / count, image->GetHeight());
    icon_ = std::move(image);
    UpdateControl(1, 0);
    return 1;
}

int DListBox::SetEditImage(const wchar_t* relativePath, int) {
    std::unique_ptr<Image> image = LoadSkinImage(relativePath);
    if (image == nullptr) {
        return 0;
    }
    // An 80-pixel-wide image gives 20-pixel frames.
    editFrame_ = CSize(image->GetWidth() / kEditFrames, image->GetHeight());
    editImage_ = std::move(image);
    UpdateControl(1, 0);
    return 1;
}

// --- rows ---

int DListBox::AddString(const wchar_t* text, int flag) {
    return AddString(text, 0, flag);
}

int DListBox::AddString(const wchar_t* text, LONG data, int flag) {
    {
        RowsLock lock(rowsLock_);
        rows_.push_back(Row{text != nullptr ? text : L"", flag, data, CRect()});
    }
    // true scrolls to the new row at the end; AddItem passes false.
    return RowsAppended(true);
}

int DListBox::InsertString(int index, const wchar_t* text, int flag, LONG data) {
    {
        RowsLock lock(rowsLock_);
        const int count = static_cast<int>(rows_.size());
        // With 3 rows, index 3 gives -1 and -1 appends; with 0 rows, any index from -1 up appends.
        if (index < -1 || (count > 0 && index >= count)) {
            return -1;
        }
        Row row{text != nullptr ? text : L"", flag, data, CRect()};
        if (index == -1 || count == 0) {
            rows_.push_back(std::move(row));
        } else {
            rows_.insert(rows_.begin() + index, std::move(row));
            // The selected and the edited entry keep their rows.
            selection_ += selection_ >= index ? 1 : 0;
            edited_ += edited_ >= index ? 1 : 0;
            // The row under the pointer is now a different one, so hover is cleared.
            hover_ = -1;
        }
    }
    return RowsAppended(true);
}

int DListBox::AddItem(const wchar_t* text, LONG data) {
    {
        RowsLock lock(rowsLock_);
        rows_.push_back(Row{text != nullptr ? text : L"", 1, data, CRect()});
    }
    return RowsAppended(false);
}

LONG DListBox::GetCurData() const {
    // GetItemData returns 0 for an invalid index, so no selection gives 0.
    return GetItemData(selection_);
}

int DListBox::SetCurData(LONG data) {
    // With duplicate data, the first row wins.
    const int index = FindItemData(data);
    if (index >= 0) {
        SetCurSel(index);
    }
    return index;
}

int DListBox::FindItemData(LONG data) const {
    RowsLock lock(rowsLock_);
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].data == data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int DListBox::FindString(const wchar_t* text) const {
    const CString wanted = text != nullptr ? text : L"";
    RowsLock lock(rowsLock_);
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].text == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

LONG DListBox::GetItemData(int index) const {
    RowsLock lock(rowsLock_);
    return Valid(index) ? rows_[static_cast<size_t>(index)].data : 0;
}

int DListBox::SetItemData(int index, LONG data) {
    RowsLock lock(rowsLock_);
    if (!Valid(index)) {
        return 0;
    }
    rows_[static_cast<size_t>(index)].data = data;
    return 1;
}

CString DListBox::GetItemText(int index) const {
    RowsLock lock(rowsLock_);
    return Valid(index) ? rows_[static_cast<size_t>(index)].text : CString();
}

int DListBox::ModifyItemString(int index, const wchar_t* text) {
    RowsLock lock(rowsLock_);
    if (!Valid(index)) {
        return 0;
    }
    rows_[static_cast<size_t>(index)].text = text != nullptr ? text : L"";
    return 1;
}

CRect DListBox::GetItemRect(int) const {
    return CRect();
}

// --- geometry ---

int DListBox::ContentWidth() const {
    return rect_.Width() - (GetScrollVertical()->IsVisible() ? kScrollThickness : 0);
}

CRect DListBox::EditorRect(int index) const {
    CRect place = RowWindowRect(index);
    // The editor starts after the icon column, and after a second one when an image list is set:
    // 50 or 100 pixels in.
    place.left += kIconColumn + (images_ != nullptr ? kIconColumn : 0);
    place.right -= kEditorRightGap;
    // The height follows the font size; the larger sizes sit a pixel above the centre.
    int height = fontSize_ + 6;
    int raise = 0;
    if (fontSize_ == 8) {
        height = fontSize_ + 4;
    } else if (fontSize_ == 14) {
        raise = 1;
    } else if (fontSize_ == 16) {
        height = fontSize_ + 8;
        raise = 1;
    }
    place.top += (rowHeight_ - height) / 2 - raise;
    place.bottom = place.top + height;
    return place;
}

// --- mouse ---

int DListBox::OnControlLButtonDown(UINT flags, CPoint pt) {
    if (!enabled_) {
        return 1;
    }
    // The move handling runs first for the press point, as if the pointer had just moved there.
    OnControlMouseMove(flags, pt);
    const int row = RowAt(pt);
    if (row < 0) {
        return 1;
    }
    // A rename of another row is kept first, while its row is still the selection, so that
    // the page stores the name for the entry that was renamed.
    if (edited_ >= 0 && edited_ != row) {
        HideEdit(1);
    }
    selection_ = row;
    // MN_PRESSED goes out before the repaint.
    SendMessageW(MN_PRESSED, static_cast<UINT>(row), 0);
    UpdateControl(1, 0);
    return 1;
}

int DListBox::OnControlLButtonUp(UINT, CPoint pt) {
    // A disabled list treats every release as off the rows.
    const int row = enabled_ ? RowAt(pt) : -1;
    if (row < 0) {
        return 0;
    }
    // A release over another row than the one pressed moves the selection there.
    if (row != selection_) {
        selection_ = row;
        UpdateControl(1, 0);
    }
    // MN_CLICKED is sent even when the row is unchanged.
    SendMessageW(MN_CLICKED, static_cast<UINT>(row), 0);
    return 1;
}

int DListBox::OnControlRButtonUp(UINT flags, CPoint pt) {
    if (!enabled_) {
        return 1;
    }
    OnControlMouseMove(flags, pt);
    const int old = selection_;
    // hover_ can be -1 off the rows, which clears the selection.
    selection_ = hover_;
    // The selection changes even when the pointer is outside, but the notification is sent only
    // inside.
    if (mouseInside_) {
        SendMessageW(MN_RCLICK, static_cast<UINT>(selection_), 0);
    }
    if (selection_ != old) {
        UpdateControl(1, 0);
    }
    return 1;
}

// --- renaming ---

void DListBox::ShowEdit() {
    // Nothing opens while renaming is off, the list is disabled or no row is selected.
    if (!renaming_ || !enabled_ || !Valid(selection_)) {
        return;
    }
    if (edited_ == selection_ && editor_ && editor_->IsEditVisible()) {
        return;  // already renaming it: what was typed stays
    }
    // A rename in progress on another row is committed first.
    if (edited_ >= 0) {
        HideEdit(1);
    }
    if (!editor_) {
        // The editor is created once and reused.
        editor_ = std::make_unique<CEditWindow>(this);
    }
    editor_->SetColors(kEditorBack, textColor_.ToCOLORREF());
    editor_->SetLimitText(editLimit_);
    const int row = selection_;
    // When the editor does not open, this call marks no row and repaints nothing.
    if (!editor_->ShowEdit(EditorRect(row), GetItemText(row))) {
        return;
    }
    edited_ = row;
    focused_ = 1;
    UpdateControl(1, 0);  // the row shows the editor frame
}

void DListBox::EditClosed() {
    UpdateControl(1, 0);  // the row shows its name again
}

bool DListBox::StoreEdit(int row, const CString& text) {
    // The length is checked before locking; an empty name passes.
    if (static_cast<int>(text.size()) > editLimit_) {
        return false;  // an over-long name keeps the old one
    }
    RowsLock lock(rowsLock_);
    // Unchanged text returns false, so only real changes count.
    if (!Valid(row) || rows_[static_cast<size_t>(row)].text == text) {
        return false;
    }
    rows_[static_cast<size_t>(row)].text = text;
    return true;
}

// --- drawing ---

void DListBox::DrawRows(Graphics& g, const ListViewRange& view, const Font& font) {
    const int w = ContentWidth();
    // Where the editor window lies in its row.
    CRect editor = edited_ >= 0 ? EditorRect(edited_) : CRect();
    if (edited_ >= 0) {
        const int rowTop = RowWindowRect(edited_).top;
        editor.OffsetRect(0, -rowTop);
    }
    // Only the rows in view are drawn, inclusive at both ends, with y counted from the first one.
    for (int u = view.first; u <= view.last; ++u) {
        Row& row = rows_[static_cast<size_t>(u)];
        const int y = (u - view.first) * rowHeight_;
        row.rect = CRect(0, y, w, y + rowHeight_);
        const bool renaming = renaming_ && u == edited_;
        if (!renaming) {
            // Hover wins over selection when both fall on one row.
            if (u == hover_) {
                g.FillRectangle(Color(hoverColor_), CRect(1, y, w - 1, y + rowHeight_));
            } else if (u == selection_) {
                g.FillRectangle(Color(selectColor_), CRect(1, y, w - 1, y + rowHeight_));
            }
        }
        if (icon_ != nullptr && iconSize_.cx > 0) {
            // Icon frame 1 marks the selected row.
            const int frame = u == selection_ ? 1 : 0;
            const CRect source(frame * iconSize_.cx, 0, (frame + 1) * iconSize_.cx, iconSize_.cy);
            const CPoint at((kIconColumn - iconSize_.cx) / 2, y + (rowHeight_ - iconSize_.cy) / 2);
            g.DrawImage(icon_.get(), CRect(at, iconSize_), source);
        }
        if (renaming) {
            // The frame behind the editor window, a little larger than it.
            if (editImage_ != nullptr && editFrame_.cx > 0) {
                // The frame reaches 3 pixels beyond the editor, clipped to the row: an editor at
                // 7..25 in a 32-pixel row gives 4..28.
                const int top = std::max(y, y + editor.top - 3);
                const int bottom = std::min(y + rowHeight_, y + editor.bottom + 3);
                const CRect source(kEditFrame * editFrame_.cx, 0, (kEditFrame + 1) * editFrame_.cx,
                                   editFrame_.cy);
                DrawNineGrid(g, editImage_.get(),
                             CRect(kEditFrameLeft, top, w - kEditFrameRightGap, bottom), source,
                             NineGridMargins::Uniform(kEditCorner));
            }
            // The name is not drawn under the editor.
            continue;
        }
        texts_.Draw(g, row.text, font,
                    RectF(static_cast<float>(kIconColumn), 0, static_cast<float>(w - kIconColumn),
                          static_cast<float>(rowHeight_)),
                    format_, textColor_, static_cast<float>(y));
    }
}

LUMOUI_REGISTER_CONTROL(DListBox)

}  // namespace LumoUI
