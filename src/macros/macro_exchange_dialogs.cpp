/*
 * Builds the save and open file dialog requests for the macro export and import, with titles from
 * the language texts and an XML filter.
 */
#include "macros/macro_exchange_dialogs.h"

#include "macros/exchange_file.h"
#include "pages/language_texts.h"

FileDialogRequest MacroExportDialog(const LanguageTexts& texts, const CString& macroName) {
    FileDialogRequest request;
    request.kind = FileDialogKind::kSave;
    request.title = texts.GetText(kSaveDialogTitleText);
    request.filters = {{L"Macro (*.xml)", L"*.xml"}};
    // Only the export request sets a suggested file name.
    request.suggestedName = SuggestedExchangeFileName(macroName);
    return request;
}

FileDialogRequest MacroImportDialog(const LanguageTexts& texts) {
    FileDialogRequest request;
    request.kind = FileDialogKind::kOpen;
    request.title = texts.GetText(kOpenDialogTitleText);
    request.filters = {{L"Macros (*.xml)", L"*.xml"}};
    return request;
}
