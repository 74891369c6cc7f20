/*
 * Swaps the leading word of a default profile or macro name for the current language's word,
 * keeping the rest of the name, such as its number.
 */
#include "pages/default_names.h"

#include "pages/language_texts.h"

CString LocalizedProfileName(const CString& name, const LanguageTexts& texts) {
    const int language = texts.Language();
    // For example "Profile 2" in French becomes text 65 followed by " 2".
    if (language == kFrenchLanguage && name.starts_with(L"Profile")) {
        return texts.GetText(kProfileWordText) + name.substr(7);
    }
    // The "Profile" check leaves a name already in English as it is.
    if (language == kEnglishLanguage && name.starts_with(L"Profil") &&
        !name.starts_with(L"Profile")) {
        return texts.GetText(kProfileWordText) + name.substr(6);
    }
    return name;
}

CString LocalizedMacroName(const CString& name, const LanguageTexts& texts) {
    const int language = texts.Language();
    if ((language == kEnglishLanguage || language == kFrenchLanguage) &&
        name.starts_with(L"Macro")) {
        return texts.GetText(kMacroWordText) + name.substr(5);
    }
    return name;
}
