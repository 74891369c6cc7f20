// Profile exchange files: a profile's key assignments of the normal layer together with the
// macros its keys play, so that a profile can be passed on and read back as a new profile.
// The profile page shows the file dialog (profile_exchange_dialogs.h), runs these with the
// chosen path, shows the failure message (exchange_file.h) of a result that is
// not kDone, and on success puts the new macros and profile into its lists.
//
// The file: the declaration line, then <profile>, <profileinfo name/>, <keyitems> with one
// <item fn_layer key_code layout_value layout_desc macro_type macro_value macro_value2
// macro_value3 macro_desc/> per assignment, then one <macroinfo name macro_id times type
// delaytime> per macro key, holding <macroitems> with the macro's <item desc type value
// delay_time/> elements; one element per line, each line ending in CR LF.
#pragma once

#include <vector>

#include "device/protocol/key_position_map.h"
#include "lumoui/base/cstring.h"
#include "macros/exchange_file.h"
#include "storage/device_database.h"

// Writes the assignments of profile `profileId` on layer 0, in stored order, under the name
// the profile list shows for it (`displayName`), with one `macroinfo` for every macro key, in
// the same order (a macro that two keys play is written twice; one that is gone is written
// with an empty name and zeros).
ExchangeFileStatus ExportProfileFile(DeviceDatabase& database, int profileId,
                                     const CString& displayName, const CString& path);

struct ImportedMacro {
    int macroId = 0;
    CString name;

    bool operator==(const ImportedMacro&) const = default;
};

struct ProfileImportResult {
    ExchangeFileStatus status = ExchangeFileStatus::kDone;
    // The new profile and its name; 0 and empty unless the status is kDone.
    int profileId = 0;
    CString name;
    // The macros the import created, in file order, for rows at the end of the macro list.
    std::vector<ImportedMacro> macros;
};

// Creates a new profile from the file at `path` (ReadProfileFile, with the keys of the
// current layout as `layoutKeys`), with the macros its keys play, all in one transaction:
// either everything is stored or nothing. The profile is named after the file, never after
// `profileinfo`; it is neither made active nor current.
//
// A macro key plays the macro of the file's `macroinfo` with its `macro_id`: when a macro with
// exactly that name and id exists already the key plays it, otherwise the macro is created
// once, however often the file repeats it. Assignments of types 8 to 11 keep their parameter
// ids, which name rows of the exporting database: where this one has no such row they do
// nothing (FindKeyParameter).
ProfileImportResult ImportProfileFile(DeviceDatabase& database, const CString& path,
                                      const KeyPositionMap& layoutKeys);
