// Version texts of the update server and how they compare with what is running.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "lumoui/base/cstring.h"

// A reply body as text: UTF-8 up to the first zero byte.
CString DecodeVersionText(std::string_view body);

// The version a reply names, or none. A reply counts only when it is 1 to 10 characters long;
// trailing white space and line ends are then dropped, and what is left must be digits and
// dots with at least one digit, since the version also names files.
std::optional<CString> AcceptVersionText(const CString& text);

// Compares two dotted versions part by part as numbers (the leading digits of a part; none
// read as 0), a missing part counting as 0: 1 when `other` is newer than `current`, 0 when
// they are the same version, -1 when `other` is older.
int CompareVersions(std::wstring_view current, std::wstring_view other);

// The number the leading decimal digits of `text` make (0 without any), at most INT64_MAX.
std::int64_t LeadingDecimalValue(std::wstring_view text);

// A keyboard's firmware version as the update server numbers firmware: written in lower-case
// hexadecimal and read back as a decimal number, so 0x0105 reads as 105 and 0x010A as 10.
std::int64_t FirmwareVersionAsDecimal(int version);

// True when the server's firmware version text is newer than the keyboard's version (-1 when
// it could not be read, which is never older).
bool IsNewerFirmware(const CString& serverVersion, int keyboardVersion);
