/*
 * Pins the wide Format helper to printf conventions: %s and %ls take wide strings, %hs takes
 * narrow ones, width, precision and %% behave as in printf, and long results come back whole.
 */
#include <gtest/gtest.h>

#include "lumoui/base/format.h"

namespace {

TEST(FormatTest, WideConventionsOfTheProgram) {
    EXPECT_EQ(Format(L"%s Files/", L"Brimlow"), L"Brimlow Files/");
    EXPECT_EQ(Format(L"%s %d", L"Profile", 3), L"Profile 3");
    EXPECT_EQ(Format(L"%x", 0x105), L"105");
    EXPECT_EQ(Format(L"%c%c", L'\u00E9', L'x'), L"\u00E9x");
    // 2.25 is exact in binary, so %.1f rounds the tie to even, giving 2.2, padded on the left to
    // five characters.
    EXPECT_EQ(Format(L"%hs|%hd|%5.1f|%%", "narrow", static_cast<short>(-2), 2.25),
              L"narrow|-2|  2.2|%");
    EXPECT_EQ(Format(L"%-4s|%ls", L"ab", L"cd"), L"ab  |cd");
}

TEST(FormatTest, LongResultsAreNotCut) {
    // 5000 characters, enough to show that the result has no fixed length cap.
    const CString longText(5000, L'k');
    EXPECT_EQ(Format(L"<%s>", longText.c_str()), L"<" + longText + L">");
}

}  // namespace
