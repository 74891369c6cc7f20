/*
 * Tests EditBuffer, the text model behind edit fields, with no window involved. Each test sets the
 * field kind and limit first, then the text, then the caret or selection, and then makes one edit.
 * The cases cover filtering and limiting of inserted text, how a replaced selection frees room
 * under the limit, single-step undo and edits at the ends of the text. The last test checks where
 * word and line navigation lands in a two-line text.
 */
#include "lumoui/win/edit/edit_buffer.h"

#include <gtest/gtest.h>

namespace {

using LumoUI::EditBuffer;
using Insert = EditBuffer::Insert;

// One row of the table: before is the starting text, input is inserted at its end, and after and
// result are the expected text and outcome.
struct InsertCase {
    const char* name;
    bool multiLine;
    bool numberOnly;
    int limit;
    const wchar_t* before;
    const wchar_t* input;
    const wchar_t* after;
    Insert result;
};

TEST(EditBufferTest, InputIsCleanedLimitedOrRefusedByTheKindOfField) {
    // A full field reports kCut, not kRefused. A number-only field refuses the whole paste if any
    // character is not a digit, but cuts a run of digits that is too long. Input made only of
    // control characters is refused.
    const InsertCase cases[] = {
        {"plain", false, false, 120, L"ab", L"cd", L"abcd", Insert::kDone},
        {"cut at the limit", false, false, 5, L"abc", L"defgh", L"abcde", Insert::kCut},
        {"full field", false, false, 3, L"abc", L"d", L"abc", Insert::kCut},
        {"single line drops control characters", false, false, 120, L"", L"a\r\nb\tc\x1b\x7f\x85",
         L"abc", Insert::kDone},
        {"multi-line keeps line breaks as \\n", true, false, 120, L"", L"a\r\nb\rc\nd\te",
         L"a\nb\nc\nd\te", Insert::kDone},
        {"digits", false, true, 4, L"", L"123", L"123", Insert::kDone},
        {"letter refused", false, true, 4, L"12", L"a", L"12", Insert::kRefused},
        {"paste with a letter refused whole", false, true, 10, L"", L"12a4", L"", Insert::kRefused},
        {"number-only limit of 4", false, true, 4, L"12", L"3456", L"1234", Insert::kCut},
        {"nothing but control characters", false, false, 120, L"x", L"\n", L"x", Insert::kRefused},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditBuffer b;
        b.SetMultiLine(c.multiLine);
        b.SetNumberOnly(c.numberOnly);
        b.SetLimit(c.limit);
        b.SetText(c.before);
        // The caret is put at the end of the text so the input is appended.
        b.MoveCaret(b.Length(), false);
        EXPECT_EQ(b.ReplaceSelection(c.input), c.result);
        EXPECT_EQ(b.Text(), c.after);
        // The caret must stay within the text even when the input is cut or refused.
        EXPECT_LE(b.Caret(), b.Length());
    }
}

TEST(EditBufferTest, ReplacingASelectionCountsTheFreedRoomAgainstTheLimit) {
    EditBuffer b;
    b.SetLimit(4);
    b.SetText(L"abcd");
    b.Select(1, 3);
    // The selection "bc" frees two places under the limit of 4, so only "XY" fits. The caret lands
    // after it, at 3.
    EXPECT_EQ(b.ReplaceSelection(L"XYZ"), Insert::kCut);
    EXPECT_EQ(b.Text(), L"aXYd");
    EXPECT_EQ(b.Caret(), 3);
}

TEST(EditBufferTest, UndoSwapsWithTheStateBeforeTheLastChangeAndTypingIsOneChange) {
    EditBuffer b;
    b.SetText(L"x");
    b.MoveCaret(1, false);
    for (wchar_t c : CString(L"abc")) {
        // With the true flag the three typed characters merge into one change, so a single Undo
        // removes all three.
        b.ReplaceSelection(CString(1, c), true);
    }
    EXPECT_EQ(b.Text(), L"xabc");
    ASSERT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), L"x");
    EXPECT_EQ(b.Caret(), 1);
    // Undo swaps the current state with the saved one, so a second Undo brings the typing back.
    ASSERT_TRUE(b.Undo());  // undoing the undo
    EXPECT_EQ(b.Text(), L"xabc");

    b.Select(0, 4);
    EXPECT_TRUE(b.DeleteBackward());
    EXPECT_EQ(b.Text(), L"");
    ASSERT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), L"xabc");
    // Undo also brings back the selection that was deleted, not only its text.
    EXPECT_EQ(b.SelectionStart(), 0);
    EXPECT_EQ(b.SelectionEnd(), 4);

    b.SetText(L"new");
    // SetText clears the undo history.
    EXPECT_FALSE(b.CanUndo());
    EXPECT_FALSE(b.Undo());
}

TEST(EditBufferTest, DeletingAtTheEdgesChangesNothing) {
    EditBuffer b;
    b.SetText(L"ab");
    b.MoveCaret(0, false);
    EXPECT_FALSE(b.DeleteBackward());
    b.MoveCaret(2, false);
    EXPECT_FALSE(b.DeleteForward());
    // The earlier failed deletes left the caret at 2, so this removes "b".
    EXPECT_TRUE(b.DeleteBackward());
    EXPECT_EQ(b.Text(), L"a");
}

TEST(EditBufferTest, WordsAndLines) {
    EditBuffer b;
    b.SetMultiLine(true);
    b.SetText(L"one two, three\nfour");
    // In "one two, three\nfour", WordRight from 0 skips "one" and the space and stops at "two",
    // index 4.
    EXPECT_EQ(b.WordRight(0), 4);
    EXPECT_EQ(b.WordRight(4), 7);  // "two" then ","
    EXPECT_EQ(b.WordLeft(7), 4);
    EXPECT_EQ(b.WordLeft(4), 0);
    EXPECT_EQ(b.WordLeft(0), 0);
    EXPECT_EQ(b.WordRight(b.Length()), b.Length());
    int start = 0;
    int end = 0;
    b.WordAt(5, start, end);
    EXPECT_EQ(b.Text().substr(start, end - start), L"two");
    // At the very end of the text, WordAt picks the word just before it.
    b.WordAt(b.Length(), start, end);
    EXPECT_EQ(b.Text().substr(start, end - start), L"four");
    // The newline is at 14, so index 17 is on the line that starts at 15. The newline itself
    // counts as part of the first line, whose end is 14.
    EXPECT_EQ(b.LineStart(17), 15);
    EXPECT_EQ(b.LineEnd(2), 14);
    EXPECT_EQ(b.LineStart(14), 0);
}

}  // namespace
