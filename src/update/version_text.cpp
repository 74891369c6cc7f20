/*
 * Parses and compares version texts. AcceptVersionText filters a server reply. CompareVersions
 * walks two dotted texts part by part through PartAt and Significant. The firmware helpers turn
 * the keyboard's numeric version into the server's decimal numbering via LeadingDecimalValue.
 */
#include "update/version_text.h"

#include <algorithm>
#include <limits>

#include "lumoui/base/format.h"

namespace {

constexpr size_t kMaxVersionLength = 10;

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool IsTrailingSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

// The leading digits of a version part without leading zeros: numbers of any length compare
// by length first, then digit by digit.
std::wstring_view Significant(std::wstring_view part) {
    size_t end = 0;
    while (end < part.size() && IsDigit(part[end])) {
        ++end;
    }
    size_t start = 0;
    // Leading zeros are dropped, so 007 and 7 compare equal. An all-zero part becomes empty and
    // compares equal to a missing part.
    while (start < end && part[start] == L'0') {
        ++start;
    }
    return part.substr(start, end - start);
}

int CompareNumbers(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    // With equal lengths and no leading zeros, text order matches numeric order: 19 against 21
    // compares like the numbers.
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The next part of a dotted text from `offset`; empty once the text has ended, so a shorter
// version reads as if it went on with zeros.
std::wstring_view PartAt(std::wstring_view text, size_t& offset, bool& done) {
    if (done) {
        return {};
    }
    // Without a further dot, the rest of the text is the part and done is set, so every later call
    // returns empty.
    const size_t dot = text.find(L'.', offset);
    std::wstring_view part =
        text.substr(offset, dot == std::wstring_view::npos ? dot : dot - offset);
    if (dot == std::wstring_view::npos) {
        done = true;
    } else {
        offset = dot + 1;
    }
    return part;
}

}  // namespace

CString DecodeVersionText(std::string_view body) {
    return Utf8ToWide(body.substr(0, body.find('\0')));
}

std::optional<CString> AcceptVersionText(const CString& text) {
    if (text.empty() || text.size() > kMaxVersionLength) {
        return std::nullopt;
    }
    CString version = text;
    // Trailing white space is dropped only after the length check, so a 9-character version plus a
    // line end passes, while 11 characters never do.
    while (!version.empty() && IsTrailingSpace(version.back())) {
        version.pop_back();
    }
    const bool wellFormed = std::all_of(version.begin(), version.end(),
                                        [](wchar_t c) { return IsDigit(c) || c == L'.'; });
    if (!wellFormed || std::none_of(version.begin(), version.end(), IsDigit)) {
        return std::nullopt;
    }
    return version;
}

int CompareVersions(std::wstring_view current, std::wstring_view other) {
    size_t currentOffset = 0;
    size_t otherOffset = 0;
    bool currentDone = false;
    bool otherDone = false;
    while (!currentDone || !otherDone) {
        const std::wstring_view a = Significant(PartAt(current, currentOffset, currentDone));
        const std::wstring_view b = Significant(PartAt(other, otherOffset, otherDone));
        const int order = CompareNumbers(a, b);
        if (order != 0) {
            // CompareNumbers orders a against b, and the sign is flipped because the result
            // describes other relative to current. For example, current 1.2 against other 1.10
            // gives -1 for 2 against 10 (shorter), so 1 is returned.
            return order < 0 ? 1 : -1;
        }
    }
    return 0;
}

std::int64_t LeadingDecimalValue(std::wstring_view text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const wchar_t c : text) {
        if (!IsDigit(c)) {
            break;
        }
        const int digit = c - L'0';
        // This checks, before multiplying, that value*10+digit would stay within INT64_MAX;
        // otherwise the maximum is returned at once.
        if (value > (kMax - digit) / 10) {
            return kMax;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::int64_t FirmwareVersionAsDecimal(int version) {
    // The cast to unsigned makes %x print the bit pattern of any int, including a negative one.
    return LeadingDecimalValue(Format(L"%x", static_cast<unsigned>(version)));
}

bool IsNewerFirmware(const CString& serverVersion, int keyboardVersion) {
    // An unknown (negative) keyboard version never counts as older, so no firmware update is
    // offered for it.
    return keyboardVersion >= 0 &&
           LeadingDecimalValue(serverVersion) > FirmwareVersionAsDecimal(keyboardVersion);
}
