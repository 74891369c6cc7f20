/*
 * Tests turning server replies and keyboard numbers into versions, and comparing them.
 * CompareVersions returns -1, 0 or 1. AcceptVersionText admits only short replies of digits and
 * dots, allowing a trailing line break. Firmware numbers have their hexadecimal digits read as
 * decimal, up to the first digit that is not decimal.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "update/version_text.h"

namespace {

TEST(VersionTextTest, ComparesPartByPartWithMissingPartsAsZero) {
    struct Case {
        const wchar_t* other;
        int expected;  // against 1.0.0
    };
    for (const Case& c :
         {Case{L"1.0.0", 0}, Case{L"1.0.1", 1}, Case{L"1.0", 0}, Case{L"1.0.0.1", 1}, Case{L"2", 1},
          Case{L"0.9.9", -1}, Case{L"1.a.0", 0}, Case{L"", -1}, Case{L"..", -1}}) {
        EXPECT_EQ(CompareVersions(L"1.0.0", c.other), c.expected) << c.other;
    }
    // Parts are numbers, not texts, however long.
    EXPECT_EQ(CompareVersions(L"1.10", L"1.9"), -1);
    EXPECT_EQ(CompareVersions(L"1.2", L"1.2.1"), 1);
    EXPECT_EQ(CompareVersions(L"1.0.3", L"1.0.3\n"), 0);
    EXPECT_EQ(CompareVersions(L"1.99999999999999999999", L"1.100000000000000000000"), 1);
    // Leading zeros are ignored, so 007 is 7.
    EXPECT_EQ(CompareVersions(L"1.007", L"1.7"), 0);
}

TEST(VersionTextTest, OnlyShortTextsOfDigitsAndDotsNameAVersion) {
    struct Case {
        const wchar_t* reply;
        const wchar_t* version;  // null: ignored
    };
    for (const Case& c :
         {Case{L"1.0.4", L"1.0.4"}, Case{L"1.0.3\n", L"1.0.3"}, Case{L"1.0.3\r\n", L"1.0.3"},
          Case{L"1234567890", L"1234567890"}, Case{L"", nullptr}, Case{L"12345678901", nullptr},
          Case{L"Not Found", nullptr}, Case{L"9/../../ev", nullptr}, Case{L"..", nullptr},
          Case{L"\n", nullptr}, Case{L" 1.0", nullptr}, Case{L"1.0-beta", nullptr}}) {
        const std::optional<CString> version = AcceptVersionText(c.reply);
        if (c.version == nullptr) {
            EXPECT_FALSE(version) << c.reply;
        } else {
            EXPECT_EQ(version.value_or(L"-"), c.version) << c.reply;
        }
    }
    // Decoding stops at the first NUL byte, so the text after it is dropped.
    EXPECT_EQ(DecodeVersionText(std::string("1.2\0garbage", 11)), L"1.2");
}

TEST(VersionTextTest, KeyboardFirmwareReadsAsItsHexadecimalDigitsTakenAsDecimal) {
    EXPECT_EQ(FirmwareVersionAsDecimal(0x0105), 105);
    // 0x010A reads as the digits 010A; the decimal value stops before A, giving 10. 0x0A01 stops
    // at once, giving 0.
    EXPECT_EQ(FirmwareVersionAsDecimal(0x010A), 10);
    EXPECT_EQ(FirmwareVersionAsDecimal(0x0A01), 0);
    EXPECT_TRUE(IsNewerFirmware(L"106", 0x0105));
    EXPECT_FALSE(IsNewerFirmware(L"105", 0x0105));
    // An unknown keyboard version (-1) never counts as older.
    EXPECT_FALSE(IsNewerFirmware(L"999", -1));
    // A number too large for int64 saturates at INT64_MAX instead of wrapping.
    EXPECT_EQ(LeadingDecimalValue(L"99999999999999999999999"), INT64_MAX);
}

}  // namespace
