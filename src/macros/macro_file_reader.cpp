/*
 * Loads a macro exchange file and builds its macro in a local copy. The copy is moved into the
 * caller's `macro` only after every step has run, so a failed load leaves `macro` untouched.
 */
#include "macros/macro_file_reader.h"

#include "macros/macro_exchange_items.h"
#include "xml/xml_document.h"

ExchangeFileStatus ReadMacroFile(const CString& path, Macro& macro) {
    XmlDocument document;
    const ExchangeFileStatus status = LoadExchangeDocument(path, L"macro", document);
    if (status != ExchangeFileStatus::kDone) {
        return status;
    }
    Macro read;
    const bool hasInfo = document.FindElement(L"macroinfo");
    read.record = ReadMacroOptions(document, hasInfo);
    read.record.name = ExchangeNameFromPath(path);
    if (document.FindElement(L"macroitems") && document.EnterElement()) {
        read.events = ReadMacroItems(document);
    }
    macro = std::move(read);
    return ExchangeFileStatus::kDone;
}
