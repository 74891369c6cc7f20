/*
 * Normalises numbers and texts read from exchange files before they are stored.
 */
#include "macros/exchange_values.h"

#include <algorithm>
#include <cstdint>

#include "device/catalogue/number_text.h"

namespace {

bool IsStorable(wchar_t c) {
    const auto value = static_cast<uint32_t>(c);
    const bool control = value < 0x20 || (value >= 0x7F && value <= 0x9F);
    // With a 16-bit wchar_t the test against 0x10FFFF can never hold; it matters only for 32-bit
    // wchar_t.
    const bool noCharacter = (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF;
    return !control && !noCharacter;
}

}  // namespace

int ExchangeNumber(std::wstring_view text) {
    return ParseDecimal(text);
}

CString ExchangeText(std::wstring_view text) {
    CString result;
    // The cut counts kept characters, not input ones: 300 input characters, 50 of them controls,
    // keep all 250 others.
    result.reserve(std::min(text.size(), kMaxExchangeTextLength));
    for (const wchar_t c : text) {
        if (result.size() == kMaxExchangeTextLength) {
            break;
        }
        if (IsStorable(c)) {
            result += c;
        }
    }
    return result;
}
