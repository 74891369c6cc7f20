// The texts the program shows, looked up by number in the language file of the current
// language, <program folder>language/<language code>.lan (section "KB.DIALOG", keys in
// decimal). The file is read afresh for every lookup, so nothing goes stale.
//
// A language change is announced once to every subscriber (the pages re-read their texts):
// SetLanguage makes a language current and applies it; ApplyLanguage applies the current one
// again (at start, after a settings reset).
#pragma once

#include <functional>

#include "lumoui/base/cstring.h"
#include "pages/notifier.h"

inline constexpr int kEnglishLanguage = 1033;
inline constexpr int kFrenchLanguage = 1036;

class LanguageTexts {
public:
    using ApplyLanguageNotifier = Notifier<>;
    using Subscription = ApplyLanguageNotifier::Subscription;

    // The program's one instance, reading the language folder beside the executable.
    static LanguageTexts& Instance();

    // Reads the language files of another program folder (ending with '/'); for tests and
    // tools.
    explicit LanguageTexts(CString programFolder);
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;

    // <program folder>language/<language>.lan
    static CString FilePath(const CString& programFolder, int language);

    // Text `number` of section "KB.DIALOG" in the current language, at most 259 characters.
    // When the current language has no file, the English file answers; a text missing from
    // the file is empty.
    CString GetText(int number) const;
    CString GetText(const CString& section, int number) const;

    // The current language (CurrentLanguage).
    int Language() const;
    // Makes `language` current and applies it: every subscriber is told once. Storing the
    // choice is the settings page's part.
    void SetLanguage(int language);
    // Tells every subscriber once to re-read its texts in the current language.
    void ApplyLanguage() const;

    // `reapply` runs on the thread that changes or applies the language (the user-interface
    // thread), for as long as the returned subscription lives.
    [[nodiscard]] Subscription SubscribeApplyLanguage(std::function<void()> reapply);

private:
    CString FileOfCurrentLanguage() const;

    const CString programFolder_;
    ApplyLanguageNotifier applyLanguage_;
};
