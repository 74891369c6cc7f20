// The file dialogs of the macro page's export and import.
#pragma once

#include "lumoui/base/cstring.h"
#include "os/file_chooser.h"

class LanguageTexts;

// A save dialog with the filter "Macro (*.xml)" offering the macro's name as the file name.
FileDialogRequest MacroExportDialog(const LanguageTexts& texts, const CString& macroName);
// An open dialog with the filter "Macros (*.xml)".
FileDialogRequest MacroImportDialog(const LanguageTexts& texts);
