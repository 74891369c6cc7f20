// The macro list of the macro page and its buttons: the macros of the keyboard's database by
// their display names, adding, deleting, copying and pasting, renaming in place, selecting,
// and the macro exchange files. The selected macro is shown in the editor (macro_editor.h).
#pragma once

#include <functional>

#include "lumoui/base/cstring.h"

class KeyboardDlg;
class MacroEditor;
namespace LumoUI {
class DListBox;
}

class MacroList {
public:
    // `list` may be missing (then nothing happens); `changed` runs after a macro that keys
    // may play was deleted.
    MacroList(KeyboardDlg& window, LumoUI::DListBox* list, MacroEditor& editor,
              std::function<void()> changed);

    // The list read afresh from the database; the first macro selected and shown.
    void RebuildMacroList();
    // The list selected row `index` (-1: none).
    void SelectMacro(int index);
    // The paste menu at the pointer, while a copied macro waits to be pasted.
    void ShowPasteMenu();
    // A right click selected row `index` (-1: none): the editor shows what is selected, the
    // copy still waiting, and the paste menu comes.
    void RightClickMacro(int index);
    void AddNewMacro();
    void RemoveSelectedMacro();
    // Duplicates the selected macro at once; the paste menu makes further copies.
    void CopySelectedMacro();
    void PasteCopiedMacro();
    void StartRenameMacro(bool focus);
    // The rename of row `index` ended: an empty or banned name is refused and the stored one
    // shown again.
    void FinishRenameMacro(int index);
    // True when a file was chosen.
    bool ExportMacroFile();
    bool ImportMacroFile();
    // Default names follow the language.
    void ApplyTexts();

    // The selected row's macro id; 0 without a selection.
    int SelectedMacro() const;
    int CopiedMacro() const { return copiedMacro_; }

    // A stored name as the list shows it in the current language.
    static CString DisplayName(const CString& name);

private:
    void ShowMessage(int text, int caption);
    void LoadSelected();

    KeyboardDlg& window_;
    LumoUI::DListBox* list_;
    MacroEditor& editor_;
    std::function<void()> changed_;
    int copiedMacro_ = 0;
};
