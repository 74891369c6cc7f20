#include "macros/macro_exchange_file.h"

#include <vector>

#include "macros/macro_exchange_items.h"
#include "pages/language_texts.h"
#include "xml/xml_document.h"

ExchangeFileStatus ExportMacroFile(DeviceDatabase& database, int macroId, const CString& path) {
    MacroRecord macro;
    std::vector<MacroEvent> events;
    if (database.GetMacro(macroId, macro)) {
        database.ListMacroEvents(macroId, events);
    }
    XmlDocument document = NewExchangeDocument(L"macro");
    document.AddElement(L"macroinfo");
    document.SetAttribute(L"name", macro.name);
    document.SetAttribute(L"times", macro.play_times);
    document.SetAttribute(L"type", macro.delay_type);
    document.SetAttribute(L"delaytime", macro.delay_time);
    document.AddElement(L"macroitems");
    document.EnterElement();
    WriteMacroItems(document, events);
    return SaveExchangeDocument(document, path);
}

MacroImportResult ImportMacroFile(DeviceDatabase& database, const CString& path) {
    XmlDocument document;
    MacroImportResult result;
    result.status = LoadExchangeDocument(path, L"macro", document);
    if (result.status != ExchangeFileStatus::kDone) {
        return result;
    }
    const bool hasInfo = document.FindElement(L"macroinfo");
    MacroRecord macro = ReadMacroOptions(document, hasInfo);
    macro.name = ExchangeNameFromPath(path);
    std::vector<MacroEvent> events;
    if (document.FindElement(L"macroitems") && document.EnterElement()) {
        events = ReadMacroItems(document);
    }

    DeviceDatabase::Transaction transaction(database);
    const int macroId = transaction.IsActive() ? StoreImportedMacro(database, macro, events) : 0;
    if (macroId <= 0 || !transaction.Commit()) {
        result.status = ExchangeFileStatus::kDatabaseFailed;
        return result;
    }
    result.macroId = macroId;
    result.name = macro.name;
    return result;
}

FileDialogRequest MacroExportDialog(const LanguageTexts& texts, const CString& macroName) {
    FileDialogRequest request;
    request.kind = FileDialogKind::kSave;
    request.title = texts.GetText(kSaveDialogTitleText);
    request.filters = {{L"Macro (*.xml)", L"*.xml"}};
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
