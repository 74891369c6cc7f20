/*
 * Checks ReadIniString against files each test writes into its own temporary folder. Section names
 * match whatever their case, spaces around keys and values are dropped, quotes around a value are
 * removed, and of two equal keys the first one wins. A missing file, section or key gives an empty
 * string, and values are cut to 259 characters. Files are read as UTF-8 after a byte order mark
 * and as UTF-16 little-endian after FF FE.
 */
#include <gtest/gtest.h>

#include "os/ini_file.h"
#include "support/temp_folder.h"

namespace {

class IniFileTest : public testing::Test {
protected:
    CString Read(const wchar_t* section, const wchar_t* key) const {
        // Every read goes to texts.lan in the fixture's folder; the path is turned into a wide
        // string because ReadIniString takes one.
        return ReadIniString(section, key, Utf8ToWide(folder_ / "texts.lan"));
    }
    // gtest builds a new fixture for each test, so each test starts with its own empty folder.
    TempFolder folder_;
};

TEST_F(IniFileTest, LooksUpValuesWithProfileStringRules) {
    // A UTF-8 byte order mark and a comment line come first. The same key 1 also appears in
    // another section and again at the end of this one, so only the right section and the first
    // match give "Custom key".
    folder_.WriteFile("texts.lan",
                      "\xEF\xBB\xBF; texts\r\n"
                      "[Other]\r\n1=wrong section\r\n"
                      "[kb.dialog]\r\n"
                      "1=Custom key\r\n"
                      "  2 =  padded value  \r\n"
                      "3=\"quoted\"\r\n"
                      "4=caf\xC3\xA9\r\n"
                      "5=\r\n"
                      "1=second one\r\n");
    // The section was written as kb.dialog, so this read only works because section names match
    // whatever their case.
    EXPECT_EQ(Read(L"KB.DIALOG", L"1"), L"Custom key");
    EXPECT_EQ(Read(L"KB.DIALOG", L"2"), L"padded value");
    EXPECT_EQ(Read(L"KB.DIALOG", L"3"), L"quoted");
    // The two bytes C3 A9 are read as UTF-8, giving one character.
    EXPECT_EQ(Read(L"KB.DIALOG", L"4"), L"caf\u00E9");
    EXPECT_EQ(Read(L"KB.DIALOG", L"5"), L"");
    EXPECT_EQ(Read(L"Other", L"1"), L"wrong section");
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesEmpty) {
    EXPECT_EQ(Read(L"KB.DIALOG", L"1"), L"");  // no file yet
    folder_.WriteFile("texts.lan", "[KB.DIALOG]\n1=x\n");
    EXPECT_EQ(Read(L"NOPE", L"1"), L"");
    EXPECT_EQ(Read(L"KB.DIALOG", L"2"), L"");
}

// 300 characters come back as 259. A value of exactly 259 comes back whole, so the limit keeps 259
// characters and drops only what lies beyond.
TEST_F(IniFileTest, CutsValuesAt259Characters) {
    folder_.WriteFile("texts.lan", "[S]\nlong=" + std::string(300, 'x') +
                                       "\nexact=" + std::string(259, 'y') + "\n");
    EXPECT_EQ(Read(L"S", L"long"), CString(259, L'x'));
    EXPECT_EQ(Read(L"S", L"exact"), CString(259, L'y'));
}

TEST_F(IniFileTest, ReadsUtf16WithByteOrderMark) {
    const std::u16string text = u"[S]\r\nk=\u00E9t\u00E9\r\n";
    std::string bytes = "\xFF\xFE";
    // Each UTF-16 unit is written low byte first and high byte second, after the FF FE mark, which
    // makes the file little-endian.
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    folder_.WriteFile("texts.lan", bytes);
    EXPECT_EQ(Read(L"S", L"k"), L"\u00E9t\u00E9");
}

}  // namespace
