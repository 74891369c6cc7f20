// The custom key page (tab item 1, page layout 51): the profile list with its buttons, the
// keyboard picture and the key function picker. The page routes its controls' notifications
// and the key menu's commands to the profile list (profile_list.h) and the key editor
// (key_assignment_editor.h).
#pragma once

#include <memory>

#include "app/main_window_page.h"
#include "keys/keyboard_ctrl_target.h"
#include "pages/key_assignment_editor.h"
#include "pages/language_texts.h"
#include "pages/page_controls.h"
#include "pages/profile_list.h"

class CustomKeyPage : public MainWindowPage {
public:
    static constexpr UINT kLayoutId = 51;
    static constexpr UINT kAddButtonId = 60;
    static constexpr UINT kDeleteButtonId = 61;
    static constexpr UINT kRenameButtonId = 62;
    static constexpr UINT kImportButtonId = 63;
    static constexpr UINT kExportButtonId = 64;
    static constexpr UINT kProfileListId = 66;
    static constexpr UINT kPictureId = 67;
    static constexpr UINT kPickerId = 69;

    ~CustomKeyPage() override;

    void Build(KeyboardDlg& window) override;
    void Place(CRect client) override;
    bool OnControlMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    bool OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
    void Refresh(int pageMask) override;
    void AfterFactoryReset() override;
    void OnProfileChanged(int profile) override;

    const PageControls& Controls() const { return controls_; }
    // None before Build.
    ProfileList* Profiles() { return profiles_.get(); }
    KeyAssignmentEditor* Keys() { return keys_.get(); }

private:
    void ApplyTexts();

    KeyboardDlg* window_ = nullptr;
    PageControls controls_;
    std::unique_ptr<KeyboardCtrlTarget> picture_;
    std::unique_ptr<KeyAssignmentEditor> keys_;
    std::unique_ptr<ProfileList> profiles_;
    LanguageTexts::Subscription texts_;
};
