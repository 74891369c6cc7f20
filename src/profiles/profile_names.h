// The rules for the names of profiles made on the profile page: the words a name may not
// contain, and the numbered names given to new entries of a list ("Profile 4").
#pragma once

#include <functional>
#include <span>

#include "lumoui/base/cstring.h"

// At most this many profiles can be added on the page.
inline constexpr int kMaxProfiles = 200;
// Numbered names use the numbers 1 to this.
inline constexpr int kLastNameNumber = 1000;

// The 15 words a name given on the page may not contain, lower case.
std::span<const wchar_t* const> BannedWords();

// True when `name`, in lower case, contains one of the banned words.
bool IsBannedName(const CString& name);

// "<base> 1", "<base> 2" ... the first that `taken` does not report (exact comparison); after
// kLastNameNumber the next number's name, taken or not.
CString MakeUniqueName(const CString& base, const std::function<bool(const CString&)>& taken);
