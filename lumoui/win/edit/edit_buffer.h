// The text of an edit window with its selection and its one step of undo, and the rules that
// input must pass: the text limit, the number-only and read-only settings, and the characters
// a single-line field refuses. No window and no drawing: positions are character indexes.
// Lines of a multi-line text are separated by '\n'.
#pragma once

#include "lumoui/base/cstring.h"
#include "lumoui/base/lumoui_export.h"

namespace LumoUI {

class LUMOUI_API EditBuffer {
public:
    // What an insertion did.
    enum class Insert { kDone, kCut, kRefused };

    static constexpr int kMaxLimit = 0x7FFFFFFE;

    const CString& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    int Anchor() const { return anchor_; }
    int Caret() const { return caret_; }
    int SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    CString SelectedText() const;

    void SetMultiLine(bool on) { multiLine_ = on; }
    void SetNumberOnly(bool on) { numberOnly_ = on; }
    bool IsMultiLine() const { return multiLine_; }
    bool IsNumberOnly() const { return numberOnly_; }
    // 0 or less: the largest limit. The text already there is kept.
    void SetLimit(int limit);
    int Limit() const { return limit_; }

    // Replaces the whole text (cleaned as pasted text is, but neither limited nor refused),
    // with the caret at the start and no undo.
    void SetText(const CString& text);
    // Selects from `anchor` to `caret`, both clamped to the text.
    void Select(int anchor, int caret);
    // Moves the caret; with `extend` the anchor stays, else the selection collapses there.
    void MoveCaret(int to, bool extend);

    // Replaces the selection with `input`, cleaned for this kind of field and cut at the
    // limit. A number-only field refuses input with anything but digits. `typing` joins the
    // change to the previous one for undo when that was typing at the same place.
    Insert ReplaceSelection(const CString& input, bool typing = false);
    // Deletes the selection, else the character before (backward) or after the caret. False
    // when there was nothing to delete.
    bool DeleteBackward();
    bool DeleteForward();
    // Swaps the text with what it was before the last change (a second undo restores it).
    bool Undo();
    bool CanUndo() const { return canUndo_; }
    void EmptyUndo();

    // Word boundaries as Ctrl+Left and Ctrl+Right jump: the start of the word before `from`,
    // and the start of the word after it.
    int WordLeft(int from) const;
    int WordRight(int from) const;
    // The run of word characters (or of spaces, or of other characters) at `at`, for a
    // double click: its start and end.
    void WordAt(int at, int& start, int& end) const;
    // The first and last position of the text line holding `at`.
    int LineStart(int at) const;
    int LineEnd(int at) const;

    // `input` as this kind of field takes it: line breaks made '\n' (multi-line) or dropped
    // with the other control characters (single-line).
    CString Clean(const CString& input) const;

private:
    void SaveUndo();

    CString text_;
    int anchor_ = 0;
    int caret_ = 0;
    int limit_ = 30000;
    bool multiLine_ = false;
    bool numberOnly_ = false;

    CString undoText_;
    int undoAnchor_ = 0;
    int undoCaret_ = 0;
    bool canUndo_ = false;
    bool typingRun_ = false;  // the last change was typing that ended at the caret
};

}  // namespace LumoUI
