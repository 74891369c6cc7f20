// The macro page (tab item 2, page layout 53): the macro list, the recording and play
// options, and the list of the macro's events. What the controls do is the macro page's
// logic.
#pragma once

#include "app/main_window_page.h"
#include "pages/language_texts.h"
#include "pages/page_controls.h"

class MacroPage : public MainWindowPage {
public:
    static constexpr UINT kLayoutId = 53;
    static constexpr UINT kMacroListId = 198;
    static constexpr UINT kEventListId = 236;

    void Build(KeyboardDlg& window) override;
    void Place(CRect client) override;

    const PageControls& Controls() const { return controls_; }

private:
    void ApplyTexts();

    PageControls controls_;
    LanguageTexts::Subscription texts_;
};
