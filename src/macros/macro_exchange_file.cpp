/*
 * Exports a macro with its events as an XML exchange file, and imports such a file as a new macro.
 * Export reads the record and events, writes a macroinfo element with the record's fields followed
 * by macroitems, and saves through SaveExchangeDocument. Import reads the whole file first, then
 * stores the record and each event inside one transaction, committing only when every step
 * succeeded.
 */
#include "macros/macro_exchange_file.h"

#include <vector>

#include "macros/macro_exchange_items.h"
#include "macros/macro_file_reader.h"
#include "xml/xml_document.h"

ExchangeFileStatus ExportMacroFile(DeviceDatabase& database, int macroId, const CString& path) {
    MacroRecord macro;
    std::vector<MacroEvent> events;
    // A missing macro is still exported, with a default record and no events.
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
    // macroitems is entered so that WriteMacroItems writes the events inside it.
    document.EnterElement();
    WriteMacroItems(document, events);
    return SaveExchangeDocument(document, path);
}

MacroImportResult ImportMacroFile(DeviceDatabase& database, const CString& path) {
    MacroImportResult result;
    Macro macro;
    result.status = ReadMacroFile(path, macro);
    if (result.status != ExchangeFileStatus::kDone) {
        return result;
    }
    DeviceDatabase::Transaction transaction(database);
    // Nothing is stored when the transaction did not start; the 0 then reports a database failure.
    const int macroId =
        transaction.IsActive() ? StoreImportedMacro(database, macro.record, macro.events) : 0;
    // Commit is reached only with a positive id; otherwise the transaction is left uncommitted.
    if (macroId <= 0 || !transaction.Commit()) {
        result.status = ExchangeFileStatus::kDatabaseFailed;
        return result;
    }
    result.macroId = macroId;
    result.name = macro.record.name;
    return result;
}

int StoreImportedMacro(DeviceDatabase& database, const MacroRecord& macro,
                       std::span<const MacroEvent> events) {
    MacroRecord record = macro;
    // Link count and loop type start at 0 for the imported macro, whatever the file held.
    record.link_count = 0;
    record.loop_type = 0;
    const int macroId = database.ImportMacro(record);
    if (macroId <= 0) {
        return 0;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        MacroEvent event = events[i];
        event.macro_id = macroId;
        // Events are renumbered from 0 in list order and tied to the new id. The first refused
        // insert returns 0, so ImportMacroFile does not commit.
        event.record_index = static_cast<int>(i);
        if (database.InsertMacroEvent(event) <= 0) {
            return 0;
        }
    }
    return macroId;
}
