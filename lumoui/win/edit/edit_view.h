// What an edit window shows: its text laid out in rows (one for a single-line window; the
// lines, wrapped at the width unless ES_AUTOHSCROLL, for a multi-line one), scrolled so that
// the caret stays in sight, and painted with the colours its parent gives.
#pragma once

#include <vector>

#include "lumoui/gfx/bitmap.h"
#include "lumoui/gfx/font.h"
#include "lumoui/gfx/text_line.h"
#include "lumoui/win/edit/edit_buffer.h"
#include "lumoui/win/edit/edit_window.h"
#include "lumoui/win/win_types.h"

namespace LumoUI {

class EditView {
public:
    explicit EditView(HWND hwnd) : hwnd_(hwnd) {}

    EditBuffer buffer;
    wchar_t passwordChar = kEditPasswordChar;
    int marginLeft = 1;
    int marginRight = 1;
    bool modified = false;
    bool focused = false;
    bool selecting = false;  // the left button is held
    bool selectingWords = false;
    int wordAnchorStart = 0;
    int wordAnchorEnd = 0;
    double preferredX = -1;  // the column Up and Down keep; -1: the caret's own
    double scrollX = 0;
    int firstRow = 0;

    bool IsPassword() const;
    bool IsReadOnly() const;

    // Takes the style bits that decide what input the buffer takes, and the window's text
    // when it was set without WM_SETTEXT.
    void SyncWithWindow();
    void SetFont(const Font* font);
    const Font* FontInUse() const;

    // The text changed: lay out again, scroll to the caret, repaint.
    void Changed();
    // The caret or selection moved.
    void CaretMoved();
    // The size, font, margins or style changed.
    void Relayout();

    // Caret blinking: input restarts it, it stops after a while without input.
    void Woke();
    void Blink();
    void StopBlinking();

    void Paint();

    // Client-pixel geometry.
    CRect TextArea() const;
    int IndexAtPoint(CPoint pt);
    CPoint PointOfIndex(int index);
    int RowOfIndex(int index);
    int RowStart(int index);
    int RowEnd(int index);
    int RowCount();
    int VisibleRows();
    // The index `rows` rows above (negative) or below the caret's, at the kept column.
    int IndexRowsAway(int index, int rows);

private:
    struct Row {
        int start = 0;
        int end = 0;  // excludes the line break
        TextLine line;
    };

    void EnsureLayout();
    void ScrollToCaret();
    double RowOffset(const Row& row) const;  // alignment within the text area
    int LineHeight();
    int RowTop(int row);
    CString Shown(int start, int end) const;
    void RestartBlinkTimer();

    HWND hwnd_;
    Font font_;
    bool hasFont_ = false;
    std::vector<Row> rows_;
    bool layoutValid_ = false;
    int lineHeight_ = 0;
    bool caretOn_ = true;
    uint64_t lastInput_ = 0;
    bool blinking_ = false;
    Bitmap pixels_;
};

}  // namespace LumoUI
