// Reading a macro exchange file into the macro it brings, with every value as it may be
// stored; nothing touches the database.
#pragma once

#include "lumoui/base/cstring.h"
#include "macros/exchange_file.h"
#include "macros/macro.h"

// The macro of the file at `path`: named after the file (ExchangeNameFromPath), never after
// the `name` in it; options from `macroinfo` (ReadMacroOptions, defaults when it is missing),
// events from the `item`s of `macroitems` (ReadMacroItems). `macro` is set only for kDone.
ExchangeFileStatus ReadMacroFile(const CString& path, Macro& macro);
