// Macro exchange files: one macro, its options and its events in an XML file, so that macros
// pass between installations and keyboard types. The macro page shows the file dialog
// (macro_exchange_dialogs.h), runs these with the chosen path and shows the failure message
// (exchange_file.h) of a result that is not kDone.
//
// The file: the declaration line, then <macro>, <macroinfo name times type delaytime/> and
// <macroitems> with one <item desc type value delay_time/> per event, one element per line,
// each line ending in CR LF. Loop type and link count are not carried.
#pragma once

#include <span>

#include "lumoui/base/cstring.h"
#include "macros/exchange_file.h"
#include "storage/device_database.h"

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

// Adds the macro of the file at `path` (ReadMacroFile) to the database, all in one
// transaction: either the macro with all its events is stored, or nothing.
MacroImportResult ImportMacroFile(DeviceDatabase& database, const CString& path);

// Stores an imported macro and its events, numbered from 0 in list order, with link count and
// loop type 0. Call it inside a DeviceDatabase::Transaction: a failure leaves part of the macro
// stored until the transaction is undone. The new macro id, or 0 when the database refused
// any step.
int StoreImportedMacro(DeviceDatabase& database, const MacroRecord& macro,
                       std::span<const MacroEvent> events);
