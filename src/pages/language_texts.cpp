/*
 * Looks up numbered texts in the current language's file and announces language changes to
 * subscribers. Every GetText call rebuilds the path from the program folder and the current
 * language, so a language change takes effect on the next lookup without reloading anything.
 * SetLanguage stores the new language before notifying, so the subscribers' re-reads already see
 * it.
 */
#include "pages/language_texts.h"

#include <sys/stat.h>

#include <utility>

#include "app/language.h"
#include "lumoui/base/format.h"
#include "os/folders.h"
#include "os/ini_file.h"

namespace {

constexpr const wchar_t* kTextSection = L"KB.DIALOG";

// True only when stat succeeds on the UTF-8 form of the path and finds a regular file. A missing
// file or a folder of that name makes the English file answer instead.
bool IsFile(const CString& path) {
    struct stat info {};
    return stat(WideToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

LanguageTexts& LanguageTexts::Instance() {
    // Built on the first call, from the folder GetProgramFolder reports; later calls return the
    // same object.
    static LanguageTexts instance(GetProgramFolder());
    return instance;
}

LanguageTexts::LanguageTexts(CString programFolder) : programFolder_(std::move(programFolder)) {}

CString LanguageTexts::FilePath(const CString& programFolder, int language) {
    return Format(L"%slanguage/%d.lan", programFolder.c_str(), language);
}

CString LanguageTexts::FileOfCurrentLanguage() const {
    const CString current = FilePath(programFolder_, Language());
    // Without its file a language would show no text at all; English is always shipped.
    return IsFile(current) ? current : FilePath(programFolder_, kEnglishLanguage);
}

CString LanguageTexts::GetText(int number) const {
    return GetText(kTextSection, number);
}

CString LanguageTexts::GetText(const CString& section, int number) const {
    return ReadIniString(section, Format(L"%d", number), FileOfCurrentLanguage());
}

int LanguageTexts::Language() const {
    return CurrentLanguage.load();
}

// The order matters: subscribers called by ApplyLanguage read Language(), which must already
// return the new value.
void LanguageTexts::SetLanguage(int language) {
    CurrentLanguage = language;
    ApplyLanguage();
}

void LanguageTexts::ApplyLanguage() const {
    applyLanguage_.Notify();
}

LanguageTexts::Subscription LanguageTexts::SubscribeApplyLanguage(std::function<void()> reapply) {
    return applyLanguage_.Subscribe(std::move(reapply));
}
