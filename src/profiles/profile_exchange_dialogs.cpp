/*
 * Builds the file-dialog requests for profile export and import: a save dialog titled from the
 * language texts, with an .xml filter and a file name suggested from the profile's name, and an
 * open dialog with its own .xml filter.
 */
#include "profiles/profile_exchange_dialogs.h"

#include "macros/exchange_file.h"
#include "pages/language_texts.h"

FileDialogRequest ProfileExportDialog(const LanguageTexts& texts, const CString& profileName) {
    FileDialogRequest request;
    request.kind = FileDialogKind::kSave;
    request.title = texts.GetText(kSaveDialogTitleText);
    request.filters = {{L"Profile (*.xml)", L"*.xml"}};
    request.suggestedName = SuggestedExchangeFileName(profileName);
    return request;
}

FileDialogRequest ProfileImportDialog(const LanguageTexts& texts) {
    FileDialogRequest request;
    request.kind = FileDialogKind::kOpen;
    request.title = texts.GetText(kOpenDialogTitleText);
    request.filters = {{L"Custom Key (*.xml)", L"*.xml"}};
    return request;
}
