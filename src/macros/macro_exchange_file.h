// Macro exchange files: one macro, its options and its events in an XML file, so that macros
// pass between installations and keyboard types. The macro page shows the file dialog
// (MacroExportDialog, MacroImportDialog), runs these with the chosen path and shows the
// failure message (exchange_file.h) of a result that is not kDone.
//
// The file: the declaration line, then <macro>, <macroinfo name times type delaytime/> and
// <macroitems> with one <item desc type value delay_time/> per event, one element per line,
// each line ending in CR LF. Loop type and link count are not carried.
#pragma once

#include "lumoui/base/cstring.h"
#include "macros/exchange_file.h"
#include "os/file_chooser.h"
#include "storage/device_database.h"

class LanguageTexts;

// Writes macro `macroId` to `path`. A macro that cannot be read is written with an empty name,
// zeros and no events.
ExchangeFileStatus ExportMacroFile(DeviceDatabase& database, int macroId, const CString& path);

struct MacroImportResult {
    ExchangeFileStatus status = ExchangeFileStatus::kDone;
    // The new macro and its name, for a row at the end of the macro list; 0 and empty unless
    // the status is kDone.
    int macroId = 0;
    CString name;
};

// Adds the macro of the file at `path` to the database, all in one transaction: either the
// macro with all its events is stored, or nothing. Its name comes from the file's name
// (ExchangeNameFromPath), never from the file; its values are held to their ranges
// (ReadMacroOptions, ReadMacroItems).
MacroImportResult ImportMacroFile(DeviceDatabase& database, const CString& path);

// The file dialogs of the macro page: a save dialog with the filter "Macro (*.xml)" offering
// the macro's name, an open dialog with "Macros (*.xml)".
FileDialogRequest MacroExportDialog(const LanguageTexts& texts, const CString& macroName);
FileDialogRequest MacroImportDialog(const LanguageTexts& texts);
