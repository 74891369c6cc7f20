// The macro page (tab item 2, page layout 53): the macro list, the recording and play
// options, and the list of the macro's events. The page routes its controls' notifications
// and the paste menu's commands to the macro list (macro_list.h) and the editor
// (macro_editor.h), and the recorder's keys to the editor.
#pragma once

#include <memory>

#include "app/main_window_page.h"
#include "pages/language_texts.h"
#include "pages/macro_editor.h"
#include "pages/macro_list.h"
#include "pages/macro_page_ids.h"
#include "pages/page_controls.h"

class MacroPage : public MainWindowPage {
public:
    static constexpr UINT kLayoutId = kMacroLayoutId;
    static constexpr UINT kMacroListId = ::kMacroListId;
    static constexpr UINT kEventListId = kMacroEventListId;

    ~MacroPage() override;

    void Build(KeyboardDlg& window) override;
    void Place(CRect client) override;
    bool OnControlMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    bool OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
    void Refresh(int pageMask) override;
    void AfterFactoryReset() override;

    const PageControls& Controls() const { return controls_; }
    // None before Build.
    MacroList* Macros() { return list_.get(); }
    MacroEditor* Editor() { return editor_.get(); }

private:
    void ApplyTexts();
    // A stored macro changed: the keyboard is made to hold what the current profile's keys
    // play, the key page shows it, and the computer's key functions follow.
    void MacroChanged();
    // A macro was deleted, with the key assignments that named it.
    void MacroDeleted();
    void RunCommand(int command);

    KeyboardDlg* window_ = nullptr;
    PageControls controls_;
    std::unique_ptr<MacroEditor> editor_;
    std::unique_ptr<MacroList> list_;
    LanguageTexts::Subscription texts_;
};
