/*
 * Builds and runs the custom key page. Build makes the page's controls on the layout panel,
 * registers the keyboard picture with the window's layouts, and creates the key editor and profile
 * list that hold the page's logic. After Build, control notifications and window messages are sent
 * by id to those two objects, and Refresh, AfterFactoryReset and OnProfileChanged reload them.
 * ApplyTexts runs once in Build and again on each language change through the subscription kept in
 * texts_.
 */
#include "pages/custom_key_page.h"

#include <utility>

#include "app/keyboard_dlg.h"
#include "keys/layout_settings.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/key_func_control.h"
#include "lumoui/controls/keyboard_ctrl.h"
#include "lumoui/core/c_area.h"

namespace {

// The key function picker's icon buttons and the texts of their tooltips.
constexpr std::pair<int, int> kPickerDescriptions[] = {
    {249, 252}, {242, 270}, {240, 271}, {232, 272}, {238, 230}, {236, 231},
    {237, 232}, {239, 233}, {234, 234}, {233, 235}, {235, 236}, {241, 273},
    {246, 274}, {245, 275}, {243, 276}, {244, 277}, {248, 278}, {247, 279}};

constexpr COLORREF kPanelColour = 0x3C2A1E;

}  // namespace

// Clears the picture that Build registered under kKeyPageBit, before picture_ is destroyed with
// the page.
CustomKeyPage::~CustomKeyPage() {
    if (window_ != nullptr && picture_ != nullptr) {
        window_->Layouts().SetKeyboardPicture(kKeyPageBit, nullptr);
    }
}

void CustomKeyPage::Build(KeyboardDlg& window) {
    window_ = &window;
    // Without the layout panel Build stops here: no controls, editor or profile list are made, and
    // the message handlers, Refresh, AfterFactoryReset and OnProfileChanged then do nothing.
    auto* layout = dynamic_cast<LumoUI::MPanel*>(window.GetControl(kLayoutId));
    if (layout == nullptr) {
        return;
    }
    controls_.MakeAll(
        *layout, {{.id = 59, .className = L"CArea", .rect = {80, 50, 320, 100}, .area = true}});
    const wchar_t* const buttonImages[] = {L"imgbtn_add.png", L"imgbtn_del.png", L"imgbtn_edit.png",
                                           L"imgbtn_import.png", L"imgbtn_export.png"};
    const int buttonTips[] = {28, 30, 29, 26, 27};
    // The five row buttons take ids 60 to 64, matching kAddButtonId to kExportButtonId, and
    // RowButton gives each its slot in the row; for example i = 2 is the rename button, with image
    // imgbtn_edit.png and tip 29.
    for (int i = 0; i < 5; ++i) {
        controls_.Make(*layout, {.id = static_cast<UINT>(60 + i),
                                 .className = L"CImageButton",
                                 .rect = RowButton(110, 60, i),
                                 .image = buttonImages[i],
                                 .frames = 4,
                                 .tip = buttonTips[i]});
    }
    controls_.MakeAll(
        *layout, {{.id = 65, .className = L"CArea", .rect = {80, 100, 320, 719}, .area = true},
                  {.id = kProfileListId, .className = L"DListBox", .rect = {80, 100, 320, 719}},
                  // Placed by the layout file.
                  {.id = kPictureId, .className = L"KeyboardCtrl", .rect = kNotPlaced, .text = 304},
                  {.id = kPickerId,
                   .className = L"KeyFuncControl",
                   .rect = {330, 450, 1279, 719},
                   .image = L"img_customkey.png",
                   .frames = 3}});
    // Panels 59 and 65 get the same see-through fill; a panel that was not made is skipped.
    for (const UINT id : {59u, 65u}) {
        if (auto* panel = controls_.Get<LumoUI::CArea>(id)) {
            panel->SetTransparent(50, 50, kPanelColour);
        }
    }
    SetUpEntryList(controls_.Get<LumoUI::DListBox>(kProfileListId), EntryRenaming::kInPlace);
    // The picture is registered only when it exists; the editor and profile list are made either
    // way, and KeyAssignmentEditor checks its picture and picker for null.
    if (auto* picture = controls_.Get<LumoUI::KeyboardCtrl>(kPictureId)) {
        picture->SetKeyboardCtrlMode(LumoUI::KBM_CUSTOM);
        picture->EnableKBTips(1);
        picture_ = std::make_unique<KeyboardCtrlTarget>(*picture);
        window.Layouts().SetKeyboardPicture(kKeyPageBit, picture_.get());
    }
    auto* picture = controls_.Get<LumoUI::KeyboardCtrl>(kPictureId);
    auto* picker = controls_.Get<LumoUI::KeyFuncControl>(kPickerId);
    if (picker != nullptr) {
        picker->InitItemInfo();
    }
    keys_ = std::make_unique<KeyAssignmentEditor>(window, picture, picker);
    // The profile list reports a chosen profile through this callback, which reloads the key
    // picture; keys_ is made first, so the callback always finds it.
    profiles_ = std::make_unique<ProfileList>(
        window, controls_.Get<LumoUI::DListBox>(kProfileListId), picture,
        [this](int profile) { keys_->LoadKeyPage(profile); });
    ApplyTexts();
    // ApplyTexts runs now for the current language and again on each language change.
    texts_ = LanguageTexts::Instance().SubscribeApplyLanguage([this] { ApplyTexts(); });
}

void CustomKeyPage::Place(CRect) {
    controls_.Place();
}

void CustomKeyPage::ApplyTexts() {
    controls_.ApplyTexts();
    if (auto* picker = controls_.Get<LumoUI::KeyFuncControl>(kPickerId)) {
        const LanguageTexts& texts = LanguageTexts::Instance();
        for (const auto& [item, text] : kPickerDescriptions) {
            picker->SetItemDesc(item, texts.GetText(text));
        }
    }
    // Default profile names and the tips follow the language.
    if (profiles_ != nullptr && window_ != nullptr) {
        profiles_->ApplyTexts();
        keys_->LoadKeyPage(window_->CurrentProfile());
    }
}

// Returns true for notifications from this page's controls, even ones it ignores, and false for
// other ids and before Build.
bool CustomKeyPage::OnControlMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    if (profiles_ == nullptr) {
        return false;
    }
    switch (id) {
        case kAddButtonId:
        case kDeleteButtonId:
        case kRenameButtonId:
        case kImportButtonId:
        case kExportButtonId:
            // Only a click acts; the buttons' other notifications are swallowed.
            if (code != MN_CLICKED) {
                return true;
            }
            if (id == kAddButtonId) {
                profiles_->AddProfile();
            } else if (id == kDeleteButtonId) {
                profiles_->DeleteProfile();
            } else if (id == kRenameButtonId) {
                profiles_->StartRenameProfile();
            } else if (id == kImportButtonId) {
                profiles_->ImportProfile();
            } else {
                profiles_->ExportProfile();
            }
            return true;
        case kProfileListId:
            // A press or right click first selects the row given in wparam; a right click on a row
            // (wparam not negative) then opens the program menu, and MN_EDITEND ends an in-place
            // rename with lparam.
            if (code == MN_PRESSED || code == MN_RCLICK) {
                profiles_->SelectProfile(static_cast<int>(wparam));
            }
            if (code == MN_RCLICK && static_cast<int>(wparam) >= 0) {
                profiles_->ShowProgramMenu();
            } else if (code == MN_EDITEND) {
                profiles_->FinishRenameProfile(static_cast<int>(lparam));
            }
            return true;
        case kPictureId:
            if (code == MN_CLICKED) {
                keys_->SelectKey();
            } else if (code == MN_RCLICK && keys_->SelectKey()) {
                keys_->ShowKeyMenu();
            }
            return true;
        case kPickerId:
            // Any notification from the picker assigns its current item to the selected key.
            keys_->AssignFromPicker();
            return true;
        default:
            return false;
    }
}

// The menus answer through window messages carrying the command in lparam; a handled message sets
// result to 0.
bool CustomKeyPage::OnWindowMessage(UINT msg, WPARAM, LPARAM lparam, LRESULT& result) {
    if (keys_ == nullptr) {
        return false;
    }
    if (msg == kKeyMenuMessage) {
        keys_->RunKeyMenuCommand(static_cast<int>(lparam));
    } else if (msg == kProgramMenuMessage) {
        profiles_->RunProgramMenuCommand(static_cast<int>(lparam));
    } else if (msg == kProfileCommandMessage) {
        if (lparam == kImportProfileCommand) {
            profiles_->ImportProfile();
        } else if (lparam == kExportProfileCommand) {
            profiles_->ExportProfile();
        }
    } else {
        return false;
    }
    result = 0;
    return true;
}

void CustomKeyPage::Refresh(int pageMask) {
    // The list is rebuilt only when the mask holds this page's bit.
    if (profiles_ != nullptr && (pageMask & kKeyPageBit) != 0) {
        profiles_->RebuildProfileList();
    }
}

void CustomKeyPage::AfterFactoryReset() {
    if (keys_ != nullptr && window_ != nullptr) {
        keys_->LoadKeyPage(window_->CurrentProfile());
    }
}

// Keeps both the list selection and the key picture on the profile the window switched to.
void CustomKeyPage::OnProfileChanged(int profile) {
    if (profiles_ != nullptr) {
        profiles_->ShowProfile(profile);
        keys_->LoadKeyPage(profile);
    }
}
