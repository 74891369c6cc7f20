/*
 * Checks names against a fixed list of banned words and builds numbered names ("<base> n") for new
 * list entries.
 */
#include "profiles/profile_names.h"

#include <array>
#include <cwctype>

namespace {

// Vulgar abbreviations and insults: six in Latin letters, nine in Chinese characters.
constexpr std::array<const wchar_t*, 15> kBannedWords = {
    L"wtf",  L"stfu", L"fck",  L"cnm",  L"nmsl", L"tmd", L"傻逼", L"操你",
    L"他妈", L"妈的", L"滚蛋", L"混蛋", L"贱人", L"屌",  L"屎"};

}  // namespace

std::span<const wchar_t* const> BannedWords() {
    return kBannedWords;
}

bool IsBannedName(const CString& name) {
    // Lower-cases each character with towlower under the current C locale; characters without case
    // pass unchanged. Any substring match counts.
    CString lower = name;
    for (wchar_t& c : lower) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    for (const wchar_t* word : kBannedWords) {
        if (lower.find(word) != CString::npos) {
            return true;
        }
    }
    return false;
}

CString MakeUniqueName(const CString& base, const std::function<bool(const CString&)>& taken) {
    // With base "Profile" and "Profile 1", "Profile 2" taken, this returns "Profile 3". If all
    // 1000 are taken, it returns "Profile 1001" without asking `taken`.
    for (int n = 1; n <= kLastNameNumber; ++n) {
        CString name = base + L" " + std::to_wstring(n);
        if (!taken(name)) {
            return name;
        }
    }
    return base + L" " + std::to_wstring(kLastNameNumber + 1);
}
