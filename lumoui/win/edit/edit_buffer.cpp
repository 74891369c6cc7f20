/*
 * Holds an edit field's text, its selection, one undo snapshot and the rules input must pass.
 * SetText and ReplaceSelection both clean their input first, so line breaks end up as '\n' and
 * control and surrogate code units are dropped. ReplaceSelection does every edit: the delete
 * methods only widen the selection by one character and replace it with an empty string. The
 * single undo slot is filled by SaveUndo, unless a run of typing continues, and Undo swaps it with
 * the current state. Word and line queries only read text_, grouping characters into space, word
 * and other runs.
 */
#include "lumoui/win/edit/edit_buffer.h"

#include <algorithm>
#include <cwctype>

namespace LumoUI {

namespace {

// Word motion and double-click selection compare these classes; a word is a maximal run of one
// class.
enum class CharClass { kSpace, kWord, kOther };

// Space, tab and '\n' count as space. Letters, digits, '_' and every code unit above 0x7F count as
// word. Everything else counts as other, so "a.b" forms three runs.
CharClass ClassOf(wchar_t c) {
    if (c == L' ' || c == L'\t' || c == L'\n') {
        return CharClass::kSpace;
    }
    if (std::iswalnum(static_cast<wint_t>(c)) || c == L'_' || c > 0x7F) {
        return CharClass::kWord;
    }
    return CharClass::kOther;
}

// Covers the C0 controls, DEL and the C1 range 0x80 to 0x9F; a single-line field drops tab and
// line breaks through this test.
bool IsControl(wchar_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

}  // namespace

CString EditBuffer::SelectedText() const {
    return text_.substr(static_cast<size_t>(SelectionStart()),
                        static_cast<size_t>(SelectionEnd() - SelectionStart()));
}

void EditBuffer::SetLimit(int limit) {
    // For example, 0 or -5 becomes kMaxLimit. Text already longer than the new limit is not cut.
    limit_ = limit <= 0 ? kMaxLimit : limit;
}

// For example, multi-line turns "a\r\nb" into "a\nb", while single-line turns it into "ab". Code
// units in 0xD800 to 0xDFFF are dropped, so with a 16-bit wchar_t both halves of a surrogate pair
// go.
CString EditBuffer::Clean(const CString& input) const {
    CString out;
    out.reserve(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        const wchar_t c = input[i];
        if (multiLine_ && (c == L'\r' || c == L'\n')) {
            // "\r\n", "\n" and a lone "\r" all end a line.
            if (c == L'\r' && i + 1 < input.size() && input[i + 1] == L'\n') {
                // Skips the '\n' of a "\r\n" pair so that the pair yields one break, not two.
                ++i;
            }
            out += L'\n';
        } else if (multiLine_ && c == L'\t') {
            out += c;
        } else if (!IsControl(c) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF) {
            out += c;
        }
    }
    return out;
}

void EditBuffer::SetText(const CString& text) {
    text_ = Clean(text);
    anchor_ = caret_ = 0;
    // The old snapshot belongs to text that no longer exists, so undo is cleared.
    EmptyUndo();
}

void EditBuffer::Select(int anchor, int caret) {
    anchor_ = std::clamp(anchor, 0, Length());
    caret_ = std::clamp(caret, 0, Length());
    // Any explicit selection ends a typing run, so the next typed character takes a fresh undo
    // snapshot.
    typingRun_ = false;
}

void EditBuffer::MoveCaret(int to, bool extend) {
    caret_ = std::clamp(to, 0, Length());
    if (!extend) {
        anchor_ = caret_;
    }
    typingRun_ = false;
}

void EditBuffer::SaveUndo() {
    undoText_ = text_;
    undoAnchor_ = anchor_;
    undoCaret_ = caret_;
    canUndo_ = true;
}

EditBuffer::Insert EditBuffer::ReplaceSelection(const CString& input, bool typing) {
    CString clean = Clean(input);
    // The check runs on the cleaned text, so a single-line field accepts "12\n3" as "123". Empty
    // input passes vacuously, so deletions still work in number-only fields.
    if (numberOnly_ && !std::all_of(clean.begin(), clean.end(),
                                    [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        return Insert::kRefused;
    }
    const int start = SelectionStart();
    const int removed = SelectionEnd() - start;
    // Room counts the selection as freed. For example, limit 10, length 8 and 3 selected gives 10
    // - 5 = 5. The max keeps room at 0 when a lowered limit is already exceeded.
    const int room = std::max(0, limit_ - (Length() - removed));
    Insert result = Insert::kDone;
    if (static_cast<int>(clean.size()) > room) {
        // For example, "abcdefg" with room 5 keeps "abcde" and reports kCut.
        clean.resize(static_cast<size_t>(room));
        result = Insert::kCut;
    }
    // Nothing is inserted and nothing is removed. The result is kCut when the field is full,
    // kRefused when cleaning stripped all input, and kDone for empty input.
    if (clean.empty() && removed == 0) {
        if (result == Insert::kCut) {
            return result;  // the field is full
        }
        return input.empty() ? Insert::kDone : Insert::kRefused;
    }
    // Typing that continues a run with no selection skips the snapshot, so one Undo removes the
    // whole run of typed characters.
    if (!(typing && typingRun_ && removed == 0)) {
        SaveUndo();
    }
    text_.replace(static_cast<size_t>(start), static_cast<size_t>(removed), clean);
    anchor_ = caret_ = start + static_cast<int>(clean.size());
    typingRun_ = typing;
    return result;
}

bool EditBuffer::DeleteBackward() {
    if (!HasSelection()) {
        if (caret_ == 0) {
            return false;
        }
        // Makes a one-character selection before the caret, which the empty replacement below
        // deletes.
        anchor_ = caret_ - 1;
    }
    ReplaceSelection(CString());
    typingRun_ = false;
    return true;
}

bool EditBuffer::DeleteForward() {
    if (!HasSelection()) {
        if (caret_ == Length()) {
            return false;
        }
        // Makes a one-character selection after the caret, which the empty replacement below
        // deletes.
        anchor_ = caret_ + 1;
    }
    ReplaceSelection(CString());
    typingRun_ = false;
    return true;
}

bool EditBuffer::Undo() {
    if (!canUndo_) {
        return false;
    }
    std::swap(text_, undoText_);
    const int anchor = anchor_;
    const int caret = caret_;
    // The restored positions are clamped to the restored text's length.
    anchor_ = std::clamp(undoAnchor_, 0, Length());
    caret_ = std::clamp(undoCaret_, 0, Length());
    // The current positions go with the text swapped out, so a second Undo restores both.
    undoAnchor_ = anchor;
    undoCaret_ = caret;
    typingRun_ = false;
    return true;
}

void EditBuffer::EmptyUndo() {
    undoText_.clear();
    canUndo_ = false;
    typingRun_ = false;
}

// Skips spaces leftward, then the whole run of the class found there. For example, in "foo  bar"
// from 5 it passes the two spaces and "foo" and returns 0.
int EditBuffer::WordLeft(int from) const {
    int i = std::clamp(from, 0, Length());
    while (i > 0 && ClassOf(text_[static_cast<size_t>(i - 1)]) == CharClass::kSpace) {
        --i;
    }
    if (i > 0) {
        const CharClass kind = ClassOf(text_[static_cast<size_t>(i - 1)]);
        while (i > 0 && ClassOf(text_[static_cast<size_t>(i - 1)]) == kind) {
            --i;
        }
    }
    return i;
}

// Skips the non-space run at `from`, then any spaces. For example, in "foo bar" both 0 and 3 give
// 4.
int EditBuffer::WordRight(int from) const {
    int i = std::clamp(from, 0, Length());
    if (i < Length()) {
        const CharClass kind = ClassOf(text_[static_cast<size_t>(i)]);
        if (kind != CharClass::kSpace) {
            while (i < Length() && ClassOf(text_[static_cast<size_t>(i)]) == kind) {
                ++i;
            }
        }
    }
    while (i < Length() && ClassOf(text_[static_cast<size_t>(i)]) == CharClass::kSpace) {
        ++i;
    }
    return i;
}

// For example, in "ab cd" at 5 the probe is 4, giving 3..5. At 2 it gives the space run 2..3.
void EditBuffer::WordAt(int at, int& start, int& end) const {
    at = std::clamp(at, 0, Length());
    start = end = at;
    if (Length() == 0) {
        return;
    }
    // At the end of a run, the run before the point is meant.
    const int probe = at == Length() ? at - 1 : at;
    const CharClass kind = ClassOf(text_[static_cast<size_t>(probe)]);
    start = probe;
    end = probe;
    while (start > 0 && ClassOf(text_[static_cast<size_t>(start - 1)]) == kind) {
        --start;
    }
    while (end < Length() && ClassOf(text_[static_cast<size_t>(end)]) == kind) {
        ++end;
    }
}

int EditBuffer::LineStart(int at) const {
    at = std::clamp(at, 0, Length());
    // The search starts at at-1, so a '\n' sitting at `at` belongs to the line it ends. The at ==
    // 0 case avoids passing -1, which would become npos and search the whole text. For example, in
    // "ab\ncd" at 3 gives 3, and at 2 gives 0.
    const size_t found = at == 0 ? CString::npos : text_.rfind(L'\n', static_cast<size_t>(at - 1));
    return found == CString::npos ? 0 : static_cast<int>(found) + 1;
}

int EditBuffer::LineEnd(int at) const {
    at = std::clamp(at, 0, Length());
    const size_t found = text_.find(L'\n', static_cast<size_t>(at));
    // In "ab\ncd", 0 gives 2. The last line ends at Length().
    return found == CString::npos ? Length() : static_cast<int>(found);
}

}  // namespace LumoUI
