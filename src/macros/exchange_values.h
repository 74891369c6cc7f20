// The values of an exchange file as they may be stored: numbers read as the file writes them,
// texts without the characters no name may hold and at a length the pages can show.
#pragma once

#include <cstddef>
#include <string_view>

#include "lumoui/base/cstring.h"

// Texts read from a file keep at most this many characters.
inline constexpr size_t kMaxExchangeTextLength = 259;

// Leading decimal digits with an optional sign (blanks before them allowed); anything else
// reads as 0, and values beyond the int range are held at its ends.
int ExchangeNumber(std::wstring_view text);

// The text without control characters (U+0000 to U+001F, U+007F to U+009F) and without values
// that are no character (surrogates, beyond U+10FFFF), cut to kMaxExchangeTextLength.
CString ExchangeText(std::wstring_view text);
