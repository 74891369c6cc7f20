/*
 * Lays out and paints an edit window from its EditBuffer. EnsureLayout rebuilds rows_ lazily; each
 * row is a TextLine plus start and end indexes into the buffer. Changed and Relayout mark the
 * layout stale, and RowOfIndex, IndexAtPoint and the queries built on them rebuild it first.
 * scrollX applies only to a single-line window and firstRow only to a multi-line one;
 * ScrollToCaret adjusts whichever applies. Paint draws into an offscreen bitmap sized to the
 * client area, using the colours the parent gives, then presents it. The caret blinks on a window
 * timer that stops after a time without input.
 */
#include "lumoui/win/edit/edit_view.h"

#include <algorithm>
#include <cmath>

#include "lumoui/gfx/device_context.h"
#include "lumoui/win/win_api.h"
#include "lumoui/win/window_system.h"

namespace LumoUI {

namespace {

// The system colours of edit windows.
constexpr COLORREF kWindowColor = RGB(255, 255, 255);
constexpr COLORREF kWindowTextColor = RGB(0, 0, 0);
constexpr COLORREF kReadOnlyColor = RGB(240, 240, 240);
constexpr COLORREF kGrayTextColor = RGB(109, 109, 109);
constexpr COLORREF kHighlightColor = RGB(0, 120, 215);
constexpr COLORREF kHighlightTextColor = RGB(255, 255, 255);

// Built on first use and shared by every view whose WM_SETFONT gave no valid font.
const Font& DefaultEditFont() {
    static const Font font(L"Sans", 12.0f);
    return font;
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

}  // namespace

bool EditView::IsPassword() const {
    // Masking needs both the style bit and a nonzero mask character. A multi-line window never
    // masks, whatever its style.
    return (StyleOf(hwnd_) & ES_PASSWORD) != 0 && passwordChar != 0 && !buffer.IsMultiLine();
}

bool EditView::IsReadOnly() const {
    return (StyleOf(hwnd_) & ES_READONLY) != 0;
}

// Runs before each handled message. If the stored window text differs from the buffer, it is taken
// as WM_SETTEXT would take it, except that `modified` is left unchanged and no notifications are
// sent.
void EditView::SyncWithWindow() {
    buffer.SetNumberOnly((StyleOf(hwnd_) & ES_NUMBER) != 0);
    const CString stored = detail::ReadWindowText(hwnd_);
    if (stored != buffer.Text()) {
        // SetWindowTextW changed it: taken as WM_SETTEXT would, without notifications.
        buffer.SetText(stored);
        // Storing the cleaned text keeps the next comparison equal. Otherwise text that Clean
        // alters would be reloaded on every message.
        detail::StoreWindowText(hwnd_, buffer.Text());
        scrollX = 0;
        firstRow = 0;
        Changed();
    }
}

void EditView::SetFont(const Font* font) {
    // A font that is null or not valid counts as none, and the default font is used.
    hasFont_ = font != nullptr && font->IsValid();
    font_ = hasFont_ ? *font : Font();
}

const Font* EditView::FontInUse() const {
    return hasFont_ ? &font_ : nullptr;
}

void EditView::Changed() {
    // Only marks the layout stale; ScrollToCaret inside CaretMoved rebuilds it.
    layoutValid_ = false;
    CaretMoved();
}

void EditView::CaretMoved() {
    // Shows the caret at once after a move, so it is not caught in the off phase of a blink.
    caretOn_ = true;
    ScrollToCaret();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void EditView::Relayout() {
    layoutValid_ = false;
    // Clearing the cached height makes LineHeight measure again with the current font.
    lineHeight_ = 0;
    ScrollToCaret();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// --- caret blinking ---

void EditView::Woke() {
    // Blink compares against this time to decide when to stop.
    lastInput_ = GetTickCount64();
    caretOn_ = true;
    if (focused && !blinking_) {
        RestartBlinkTimer();
    }
}

void EditView::RestartBlinkTimer() {
    // blinking_ records whether the timer was set. If SetTimer fails, Blink never runs and
    // caretOn_ stays as Woke set it.
    blinking_ = SetTimer(hwnd_, kEditBlinkTimer, GetCaretBlinkTime(), nullptr) != 0;
}

void EditView::Blink() {
    if (!focused) {
        StopBlinking();
        return;
    }
    // After kEditBlinkIdleMs without input the timer is killed and the caret stays on; the next
    // Woke restarts it.
    if (GetTickCount64() - lastInput_ >= kEditBlinkIdleMs) {
        // Still, and shown, until the next input.
        StopBlinking();
        caretOn_ = true;
    } else {
        caretOn_ = !caretOn_;
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void EditView::StopBlinking() {
    if (blinking_) {
        KillTimer(hwnd_, kEditBlinkTimer);
        blinking_ = false;
    }
}

// --- layout ---

CRect EditView::TextArea() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    CRect area(client);
    area.left += marginLeft;
    area.right -= marginRight;
    // Margins wider than the client give an empty area, not an inverted one. For example, width 10
    // with margins 6 and 6 gives left 6 and right 6.
    if (area.right < area.left) {
        area.right = area.left;
    }
    return area;
}

CString EditView::Shown(int start, int end) const {
    if (IsPassword()) {
        // One mask character per real character keeps indexes and caret positions aligned with the
        // buffer.
        return CString(static_cast<size_t>(end - start), passwordChar);
    }
    return buffer.Text().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int EditView::LineHeight() {
    if (lineHeight_ == 0) {
        // Measured from an empty line, and at least 1, so VisibleRows and IndexAtPoint never
        // divide by zero.
        lineHeight_ = std::max(1, TextLine(hasFont_ ? font_ : DefaultEditFont(), L"").Height());
    }
    return lineHeight_;
}

void EditView::EnsureLayout() {
    if (layoutValid_) {
        return;
    }
    layoutValid_ = true;
    rows_.clear();
    const Font& font = hasFont_ ? font_ : DefaultEditFont();
    const CString& text = buffer.Text();
    if (!buffer.IsMultiLine()) {
        // A single-line window always has exactly one row and never wraps.
        rows_.push_back(Row{0, buffer.Length(), TextLine(font, Shown(0, buffer.Length()))});
        return;
    }
    // Wrapping happens only in a multi-line window without ES_AUTOHSCROLL.
    const bool wrap = (StyleOf(hwnd_) & ES_AUTOHSCROLL) == 0;
    const double width = TextArea().Width();
    int start = 0;
    while (true) {
        const size_t found = text.find(L'\n', static_cast<size_t>(start));
        const int end = found == CString::npos ? buffer.Length() : static_cast<int>(found);
        TextLine whole(font, Shown(start, end));
        // The width <= 0 test keeps a collapsed area from wrapping.
        if (!wrap || width <= 0 || whole.Width() <= width) {
            rows_.push_back(Row{start, end, std::move(whole)});
        } else {
            // Greedy wrapping: as many characters as fit, broken after the last space among
            // them when there is one.
            int from = start;
            while (from < end) {
                const double left = whole.CaretX(from - start);
                int to = from + 1;
                // `to` starts at from + 1, so each row takes at least one character even when that
                // character is wider than the area, and the loop always advances.
                while (to < end && whole.CaretX(to + 1 - start) - left <= width) {
                    ++to;
                }
                if (to < end) {
                    // Looks back for the last space after the row's first character. For example,
                    // "hello world" with room for 8 characters gives to = 8, and the space at 5
                    // makes to = 6, so the rows are "hello " and "world".
                    for (int i = to; i > from + 1; --i) {
                        if (text[static_cast<size_t>(i - 1)] == L' ') {
                            to = i;
                            break;
                        }
                    }
                }
                rows_.push_back(Row{from, to, TextLine(font, Shown(from, to))});
                from = to;
            }
        }
        if (found == CString::npos) {
            break;
        }
        // Steps past the '\n'. A text ending in '\n' therefore gets a final empty row where the
        // caret after it is placed.
        start = end + 1;
    }
}

int EditView::RowCount() {
    EnsureLayout();
    return static_cast<int>(rows_.size());
}

int EditView::VisibleRows() {
    return std::max(1, TextArea().Height() / LineHeight());
}

int EditView::RowOfIndex(int index) {
    EnsureLayout();
    index = std::clamp(index, 0, buffer.Length());
    // A position where a wrapped row ends belongs to the row after it.
    for (size_t r = 0; r + 1 < rows_.size(); ++r) {
        if (index < rows_[r + 1].start) {
            return static_cast<int>(r);
        }
    }
    return static_cast<int>(rows_.size()) - 1;
}

int EditView::RowStart(int index) {
    return rows_[static_cast<size_t>(RowOfIndex(index))].start;
}

int EditView::RowEnd(int index) {
    return rows_[static_cast<size_t>(RowOfIndex(index))].end;
}

double EditView::RowOffset(const Row& row) const {
    const double room = TextArea().Width() - row.line.Width();
    if (room <= 0) {
        return 0;
    }
    const DWORD style = StyleOf(hwnd_);
    if ((style & ES_CENTER) != 0) {
        return std::floor(room / 2);
    }
    if ((style & ES_RIGHT) != 0) {
        return room;
    }
    return 0;
}

int EditView::RowTop(int row) {
    const CRect area = TextArea();
    if (!buffer.IsMultiLine()) {
        // A single line stands in the middle of the window.
        return area.top + (area.Height() - LineHeight()) / 2;
    }
    // Rows above firstRow get tops above the area.
    return area.top + (row - firstRow) * LineHeight();
}

CPoint EditView::PointOfIndex(int index) {
    const int r = RowOfIndex(index);
    const Row& row = rows_[static_cast<size_t>(r)];
    const double x = TextArea().left + RowOffset(row) + row.line.CaretX(index - row.start) -
                     (buffer.IsMultiLine() ? 0 : scrollX);
    return CPoint(static_cast<int>(std::lround(x)), RowTop(r));
}

int EditView::IndexAtPoint(CPoint pt) {
    EnsureLayout();
    int r = 0;
    if (buffer.IsMultiLine()) {
        const int offset = pt.y - TextArea().top;
        // Rounds toward minus infinity. Offset -1 with line height 16 gives -1, one row above;
        // plain division would give 0.
        const int step =
            offset < 0 ? (offset - LineHeight() + 1) / LineHeight() : offset / LineHeight();
        r = std::clamp(firstRow + step, 0, static_cast<int>(rows_.size()) - 1);
    }
    const Row& row = rows_[static_cast<size_t>(r)];
    const double x = pt.x - TextArea().left - RowOffset(row) + (buffer.IsMultiLine() ? 0 : scrollX);
    // Capping at the row length keeps the result inside the row.
    return row.start + std::min(row.line.IndexAtX(x), row.end - row.start);
}

int EditView::IndexRowsAway(int index, int rows) {
    const int r = RowOfIndex(index);
    const Row& from = rows_[static_cast<size_t>(r)];
    if (preferredX < 0) {
        // Set on the first vertical move and kept until something resets it to -1. It includes the
        // row's alignment offset.
        preferredX = RowOffset(from) + from.line.CaretX(index - from.start);
    }
    const int target = std::clamp(r + rows, 0, static_cast<int>(rows_.size()) - 1);
    const Row& to = rows_[static_cast<size_t>(target)];
    // Subtracting the target row's own offset keeps the visual column when rows are aligned
    // differently.
    return to.start + std::min(to.line.IndexAtX(preferredX - RowOffset(to)), to.end - to.start);
}

void EditView::ScrollToCaret() {
    EnsureLayout();
    const CRect area = TextArea();
    const int caret = buffer.Caret();
    const int r = RowOfIndex(caret);
    const Row& row = rows_[static_cast<size_t>(r)];
    if (!buffer.IsMultiLine()) {
        const double width = area.Width();
        const double x = RowOffset(row) + row.line.CaretX(caret);
        // The caret stays inside the area; no empty room is left right of the text.
        if (x - scrollX > width - 1) {
            scrollX = x - width + 1;
        }
        if (x - scrollX < 0) {
            scrollX = x;
        }
        // Never scrolls further than the text's width plus one caret pixel.
        scrollX = std::clamp(scrollX, 0.0, std::max(0.0, row.line.Width() + 1 - width));
        return;
    }
    const int visible = VisibleRows();
    if (r < firstRow) {
        firstRow = r;
    } else if (r >= firstRow + visible) {
        firstRow = r - visible + 1;
    }
    // Keeps the last page full when possible. For example, 20 rows with 5 visible caps firstRow at
    // 15.
    firstRow = std::clamp(firstRow, 0, std::max(0, static_cast<int>(rows_.size()) - visible));
}

// --- painting ---

void EditView::Paint() {
    PAINTSTRUCT paint;
    if (!BeginPaint(hwnd_, &paint)) {
        return;
    }
    RECT client;
    GetClientRect(hwnd_, &client);
    if (client.IsRectEmpty()) {
        EndPaint(hwnd_, &paint);
        return;
    }
    // The bitmap is recreated only when the client size changes.
    if (pixels_.Size() != CSize(client.Width(), client.Height())) {
        pixels_.Create(client.Width(), client.Height());
    }
    DeviceContext dc(pixels_);
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    // Read-only and disabled windows both ask the parent with WM_CTLCOLORSTATIC and default to the
    // read-only background.
    const bool dim = IsReadOnly() || !enabled;
    dc.SetTextColor(enabled ? kWindowTextColor : kGrayTextColor);
    dc.SetBkColor(dim ? kReadOnlyColor : kWindowColor);
    dc.SetBkMode(OPAQUE);
    COLORREF background = dc.GetBkColor();
    // The parent may destroy the window (and this object with it) while it answers.
    const HWND self = hwnd_;
    if (const HWND parent = GetParent(hwnd_)) {
        const LRESULT brush =
            SendMessageW(parent, dim ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                         reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(hwnd_));
        COLORREF color = 0;
        // A brush returned by the parent fills the background. Otherwise, if the mode is still
        // OPAQUE, the dc's background colour, possibly changed by the parent, is used.
        if (brush != 0 && GetBrushColor(reinterpret_cast<HBRUSH>(brush), &color)) {
            background = color;
        } else if (dc.GetBkMode() == OPAQUE) {
            background = dc.GetBkColor();
        }
    }
    // Only the copied handle is checked, since this object may be freed if the window is gone.
    if (!IsWindow(self)) {
        return;
    }
    // Read after the parent's answer, which may have changed the colour.
    const COLORREF textColor = dc.GetTextColor();
    dc.FillSolidRect(client, background);

    EnsureLayout();
    const CRect area = TextArea();
    const int height = LineHeight();
    const bool multi = buffer.IsMultiLine();
    const int selStart = buffer.SelectionStart();
    const int selEnd = buffer.SelectionEnd();
    const bool showSelection = focused && selStart != selEnd;
    const int firstShown = multi ? firstRow : 0;
    const int lastShown =
        multi ? std::min(static_cast<int>(rows_.size()), firstRow + VisibleRows() + 1) : 1;
    for (int r = firstShown; r < lastShown; ++r) {
        const Row& row = rows_[static_cast<size_t>(r)];
        const double x = area.left + RowOffset(row) - (multi ? 0 : scrollX);
        const int top = RowTop(r);
        row.line.Draw(dc, x, top, textColor, area);
        if (!showSelection || selEnd < row.start || selStart > row.end) {
            continue;
        }
        const int from = std::max(selStart, row.start) - row.start;
        const int to = std::min(selEnd, row.end) - row.start;
        double left = x + row.line.CaretX(from);
        double right = x + row.line.CaretX(to);
        // When the selection continues past a line's end, 4 extra pixels mark the selected line
        // break.
        if (selEnd > row.end && multi) {
            right += 4;  // the selected line break
        }
        CRect band(static_cast<int>(std::floor(left)), top, static_cast<int>(std::ceil(right)),
                   top + height);
        // The band is clipped to the text area and skipped when nothing of it is left.
        if (!band.IntersectRect(band, area)) {
            continue;
        }
        dc.FillSolidRect(band, kHighlightColor);
        // The row's text is drawn again in highlight colour, clipped to the band.
        row.line.Draw(dc, x, top, kHighlightTextColor, band);
    }
    if (focused && caretOn_) {
        const CPoint at = PointOfIndex(buffer.Caret());
        CRect caret(at.x, at.y, at.x + 1, at.y + height);
        // A caret at or beyond the right edge is pulled back into the area's last column.
        if (caret.left >= area.right) {
            caret.OffsetRect(area.right - 1 - caret.left, 0);
        }
        if (caret.IntersectRect(caret, client)) {
            dc.FillSolidRect(caret, textColor);
        }
    }
    // Presents the bitmap for the paint rectangle only.
    PresentWindow(hwnd_, pixels_.View(), paint.rcPaint);
    EndPaint(hwnd_, &paint);
}

}  // namespace LumoUI
