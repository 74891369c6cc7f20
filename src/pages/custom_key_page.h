// The custom key page (tab item 1, page layout 51): the profile list with its buttons, the
// keyboard picture and the key function picker. What its controls do is the key page's logic.
#pragma once

#include <memory>

#include "app/main_window_page.h"
#include "keys/keyboard_ctrl_target.h"
#include "pages/language_texts.h"
#include "pages/page_controls.h"

class CustomKeyPage : public MainWindowPage {
public:
    static constexpr UINT kLayoutId = 51;
    static constexpr UINT kProfileListId = 66;
    static constexpr UINT kPictureId = 67;
    static constexpr UINT kPickerId = 69;

    ~CustomKeyPage() override;

    void Build(KeyboardDlg& window) override;
    void Place(CRect client) override;

    const PageControls& Controls() const { return controls_; }

private:
    void ApplyTexts();

    KeyboardDlg* window_ = nullptr;
    PageControls controls_;
    std::unique_ptr<KeyboardCtrlTarget> picture_;
    LanguageTexts::Subscription texts_;
};
