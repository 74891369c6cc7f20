// Default names of profiles and macros follow the interface language: "Profile 2" reads
// "Profil 2" in French, and back. The rules match the word at the start of the name only, so a
// name the user typed that starts with the word changes too.
#pragma once

#include "lumoui/base/cstring.h"

class LanguageTexts;

// The word of default profile names is text 65, of default macro names text 331.
inline constexpr int kProfileWordText = 65;
inline constexpr int kMacroWordText = 331;

// In French a name starting with "Profile" takes text 65 in place of those 7 characters; in
// English a name starting with "Profil" but not "Profile" takes it in place of those 6. Other
// names, and every name in other languages, stay as they are.
CString LocalizedProfileName(const CString& name, const LanguageTexts& texts);

// In English and French a name whose first five characters are "Macro" takes text 331 in
// their place; other names, and every name in other languages, stay as they are.
CString LocalizedMacroName(const CString& name, const LanguageTexts& texts);
