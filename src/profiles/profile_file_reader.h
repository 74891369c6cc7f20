// Reading a profile exchange file into what an import stores: the keys that may be stored,
// and the macros they play; nothing touches the database.
#pragma once

#include <vector>

#include "device/protocol/key_position_map.h"
#include "lumoui/base/cstring.h"
#include "macros/exchange_file.h"
#include "storage/key_assignment.h"
#include "storage/macro_record.h"

// A macro as the file holds it, under the id it had in the exporting database.
struct FileMacro {
    int fileId = 0;
    // The name as written, for recognising a macro the importing database holds already.
    CString fileName;
    // Options held to their ranges, the name as an exchange text.
    MacroRecord record;
    std::vector<MacroEvent> events;
};

struct ProfileFileContents {
    // The profile's name, from the file's name (ExchangeNameFromPath).
    CString name;
    // The macros the keys play, in file order, each file id once (its first `macroinfo`).
    std::vector<FileMacro> macros;
    // In the order storing them one by one would leave them: of several items for one key and
    // layer, the last one, in its place. Macro keys carry the file's macro id.
    std::vector<KeyAssignment> keys;
};

// The contents of the file at `path`. Keys follow NormalizeImportedAssignment with
// `layoutKeys`; macro keys whose `macroinfo` the file does not hold are left out, and so are
// macros no key plays. `contents` is set only for kDone.
ExchangeFileStatus ReadProfileFile(const CString& path, const KeyPositionMap& layoutKeys,
                                   ProfileFileContents& contents);
