// The file dialogs of the profile page's export and import.
#pragma once

#include "lumoui/base/cstring.h"
#include "os/file_chooser.h"

class LanguageTexts;

// A save dialog with the filter "Profile (*.xml)" offering the profile's name as the file name.
FileDialogRequest ProfileExportDialog(const LanguageTexts& texts, const CString& profileName);
// An open dialog with the filter "Custom Key (*.xml)".
FileDialogRequest ProfileImportDialog(const LanguageTexts& texts);
