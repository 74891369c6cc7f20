/*
 * Builds the settings page's controls inside the window's page layout panel and handles their
 * clicks. Build creates the controls, fills the language list, reads the autostart state and
 * subscribes to language and layout changes; OnControlMessage then sends each click to a handler.
 * Language and autostart changes take effect at once in the registry and the autostart entry,
 * while the factory reset and the update buttons pass keyboard and download work to the window as
 * queued commands. The reset and update handlers return early while window_ is null, as it is
 * until Build has run.
 */
#include "pages/settings_page.h"

#include "app/cui_message_box.h"
#include "app/keyboard_dlg.h"
#include "app/language.h"
#include "app/registry_settings.h"
#include "app/worker_command.h"
#include "lumoui/controls/c_check_button.h"
#include "lumoui/controls/keyboard_ctrl.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/controls/upgrade_button.h"
#include "lumoui/core/c_area.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/notifications.h"
#include "update/update_buttons.h"

namespace {

// Panel colour in COLORREF form, used only for the transparent panel set up in Build.
constexpr COLORREF kPanelColour = 0x3C2A1E;
// Text ids of the factory reset's confirmation box, looked up in LanguageTexts by Confirm.
constexpr int kResetConfirmText = 167;
constexpr int kResetConfirmCaption = 168;

// The language list's items, in order; their names are the same in every language.
struct LanguageItem {
    const wchar_t* name;
    int language;
};
// Each item's data is its language id, which SelectData and GetCurData use to match rows to
// languages.
constexpr LanguageItem kLanguageItems[] = {{L"French(français)", kFrenchLanguage},
                                           {L"English", kEnglishLanguage}};

}  // namespace

// Keeps the window, creates the controls, then brings them to the current state; the first
// ApplyTexts and ApplyLayout calls are made directly, and the two subscriptions repeat them on
// each language change or layout load.
void SettingsPage::Build(KeyboardDlg& window) {
    window_ = &window;
    // The autostart entry is made for the device name reported by Manager, before the checkbox
    // below reads its state.
    autostart_ = AutostartEntry(LumoUI::Manager::GetDeviceName());
    auto* layout = dynamic_cast<LumoUI::MPanel*>(window.GetControl(kLayoutId));
    // Without the layout panel no control is made and nothing after this point runs, including the
    // subscriptions.
    if (layout == nullptr) {
        return;
    }
    controls_.MakeAll(
        *layout, {{.id = 238, .className = L"CArea", .rect = {80, 50, 320, 719}, .area = true},
                  {.id = 239, .className = L"MText", .rect = {105, 120, 260, 150}, .text = 150},
                  {.id = kLanguageListId,
                   .className = L"MComboBox",
                   .rect = {100, 150, 300, 188},
                   .image = L"img_combobox.png",
                   .frames = 4},
                  {.id = kAutostartId,
                   .className = L"CCheckButton",
                   .rect = {100, 200, 300, 238},
                   .image = L"btn_checkbox.png",
                   .frames = 8,
                   .text = 151},
                  // Not placed: the key reset is the key page's.
                  {.id = kResetKeysId,
                   .className = L"MButton",
                   .rect = kNotPlaced,
                   .image = L"btn_apply.png",
                   .frames = 4,
                   .text = 152},
                  {.id = kFactoryResetId,
                   .className = L"MButton",
                   .rect = {100, 360, 300, 398},
                   .image = L"btn_apply.png",
                   .frames = 4,
                   .text = 153},
                  {.id = kProgramUpdateId,
                   .className = L"UpgradeButton",
                   .rect = {100, 415, 300, 453},
                   .image = L"btn_apply.png",
                   .frames = 4,
                   .text = 156},
                  {.id = kFirmwareUpdateId,
                   .className = L"UpgradeButton",
                   .rect = {100, 470, 300, 508},
                   .image = L"btn_apply.png",
                   .frames = 4,
                   .text = 157},
                  {.id = 246, .className = L"KeyboardCtrl", .rect = kNotPlaced}});
    // Area 238 and control 246 are only referred to by number; they get their transparency and
    // mode here.
    if (auto* panel = controls_.Get<LumoUI::CArea>(238)) {
        panel->SetTransparent(50, 50, kPanelColour);
    }
    if (auto* picture = controls_.Get<LumoUI::KeyboardCtrl>(246)) {
        picture->SetKeyboardCtrlMode(LumoUI::KBM_LIGHT);
    }
    // Filling also selects CurrentLanguage, so the list opens on the language in use.
    FillLanguageList();
    if (auto* box = controls_.Get<LumoUI::CCheckButton>(kAutostartId)) {
        // The checkbox mirrors whether the entry exists now, not a stored setting.
        box->SetCheck(autostart_.Exists() ? 1 : 0);
    }
    ApplyTexts();
    ApplyLayout(*window.Layouts().Model());
    // Both handlers capture this, so the subscriptions held in texts_ and layout_ call back into
    // this page.
    texts_ = LanguageTexts::Instance().SubscribeApplyLanguage([this] { ApplyTexts(); });
    layout_ = window.Layouts().SubscribeLayoutLoaded(
        [this](const KeyModel& model) { ApplyLayout(model); });
}

// The client rectangle is ignored; controls_ places the controls itself.
void SettingsPage::Place(CRect) {
    controls_.Place();
}

void SettingsPage::FillLanguageList() {
    if (auto* list = controls_.Get<LumoUI::MComboBox>(kLanguageListId)) {
        for (const LanguageItem& item : kLanguageItems) {
            list->AddItem(item.name, item.language);
        }
    }
    // Selection is attempted even when the list is missing, and then does nothing.
    SelectLanguage(CurrentLanguage);
}

void SettingsPage::SelectLanguage(int language) {
    if (auto* list = controls_.Get<LumoUI::MComboBox>(kLanguageListId)) {
        // A language the list does not hold leaves it without a selection.
        if (list->SelectData(language) == 0) {
            list->SetCurSel(-1);
        }
    }
}

int SettingsPage::SelectedLanguage() const {
    if (auto* list = controls_.Get<LumoUI::MComboBox>(kLanguageListId)) {
        // 0 means no list or no selection; OnControlMessage treats it as no choice, e.g. a list at
        // selection -1 returns 0 and no language changes.
        return list->GetCurSel() >= 0 ? static_cast<int>(list->GetCurData()) : 0;
    }
    return 0;
}

// Only clicks are handled; true means the click belonged to one of these cases. The reset-keys
// button has no case, so its clicks fall to default and return false.
bool SettingsPage::OnControlMessage(UINT id, UINT code, UINT, LPARAM) {
    if (code != MN_CLICKED) {
        return false;
    }
    switch (id) {
        case kLanguageListId:
            // A click that leaves no selection gives 0 and changes nothing, but still counts as
            // handled.
            if (const int language = SelectedLanguage(); language != 0) {
                ChangeLanguage(language);
            }
            return true;
        case kAutostartId:
            if (auto* box = controls_.Get<LumoUI::CCheckButton>(kAutostartId)) {
                SetAutostart(box->GetCheck() != 0);
            }
            return true;
        case kFactoryResetId:
            FactoryReset();
            return true;
        case kProgramUpdateId:
            OnProgramUpdateButton();
            return true;
        case kFirmwareUpdateId:
            OnFirmwareUpdateButton();
            return true;
        default:
            return false;
    }
}

// Stores the choice, then selects its row (needed when ResetToFactory calls this, since the list
// itself did not change), then switches the texts.
void SettingsPage::ChangeLanguage(int language) {
    WriteLanguageSetting(language);
    SelectLanguage(language);
    // Every page re-reads its texts now; nothing restarts.
    LanguageTexts::Instance().SetLanguage(language);
}

void SettingsPage::SetAutostart(bool on) {
    if (on) {
        // With no window the path written is kExecutableName alone.
        const CString folder = window_ != nullptr ? window_->ProgramFolder() : CString();
        autostart_.Write(folder + kExecutableName);
    } else if (autostart_.Exists()) {
        autostart_.Remove();
    }
}

// Cancelling the box leaves everything as it was.
void SettingsPage::FactoryReset() {
    if (window_ == nullptr || !Confirm(kResetConfirmText, kResetConfirmCaption)) {
        return;
    }
    ResetToFactory();
}

// Runs without asking; the settings part runs even with no keyboard present, and only the database
// and device steps need one.
void SettingsPage::ResetToFactory() {
    if (window_ == nullptr) {
        return;
    }
    // The close button asks again.
    WriteRegistryString(L"exit_mode", L"0");
    window_->UpdateCloseTooltip();
    // The language shown stays: English or French as it is; another stored language, which
    // showed the English texts, becomes English.
    const int language = CurrentLanguage == kFrenchLanguage ? kFrenchLanguage : kEnglishLanguage;
    // ChangeLanguage also writes the choice to the registry and re-selects the list row, so the
    // stored language is one the list holds.
    ChangeLanguage(language);
    // The checkbox is cleared here because SetAutostart only changes the entry, not the control.
    if (auto* box = controls_.Get<LumoUI::CCheckButton>(kAutostartId)) {
        box->SetCheck(0);
    }
    SetAutostart(false);
    // Without a keyboard the reset ends here, having changed only the program's own settings.
    if (!window_->IsDevicePresent()) {
        return;
    }
    // The keyboard type starts afresh: an empty database, its layout loaded again, the key
    // functions on the computer re-armed, then the keyboard's own reset.
    const std::shared_ptr<const KeyModel> model = window_->Layouts().Model();
    window_->Database().ResetForDevice(window_->UserDataFolder(), model->keyboardName);
    window_->Layouts().LoadLayoutForType(window_->DeviceType());
    window_->ApplySoftwareKeys();
    // The keyboard's own reset goes to the worker as a command after the window-side steps above,
    // and the wait dialog is shown right after queuing it.
    window_->QueueCommand(CMD_FACTORY_RESET);
    window_->ShowWaitDialog();
}

// With no update state there is nothing to answer; otherwise ProgramButtonReply decides from a
// snapshot, and every action other than QueueDownload shows an information box.
void SettingsPage::OnProgramUpdateButton() {
    if (window_ == nullptr || window_->Updates() == nullptr) {
        return;
    }
    const UpdateButtonReply reply = ProgramButtonReply(window_->Updates()->Snapshot());
    if (reply.action == UpdateButtonReply::Action::QueueDownload) {
        window_->QueueCommand(CMD_DOWNLOAD_PROGRAM_UPDATE);
    } else {
        Inform(reply.text, reply.caption);
    }
}

void SettingsPage::OnFirmwareUpdateButton() {
    if (window_ == nullptr || window_->Updates() == nullptr) {
        return;
    }
    const UpdateButtonReply reply = FirmwareButtonReply(window_->Updates()->Snapshot());
    // Unlike the program button, the firmware reply can also ask first; a cancelled confirmation
    // queues nothing.
    switch (reply.action) {
        case UpdateButtonReply::Action::QueueDownload:
            window_->QueueCommand(CMD_DOWNLOAD_FIRMWARE_UPDATE);
            break;
        case UpdateButtonReply::Action::Confirm:
            if (Confirm(reply.text, reply.caption)) {
                window_->QueueCommand(CMD_DOWNLOAD_FIRMWARE_UPDATE);
            }
            break;
        case UpdateButtonReply::Action::Inform:
            Inform(reply.text, reply.caption);
            break;
    }
}

// Each set flag marks its button with status 1; a false flag leaves that button's status
// unchanged, so nothing here clears a mark.
void SettingsPage::OnUpdateKnown(bool program, bool firmware) {
    const auto mark = [this](UINT id) {
        if (auto* button = controls_.Get<LumoUI::UpgradeButton>(id)) {
            button->SetUpgradeStatus(1);
        }
    };
    if (program) {
        mark(kProgramUpdateId);
    }
    if (firmware) {
        mark(kFirmwareUpdateId);
    }
}

void SettingsPage::ApplyTexts() {
    controls_.ApplyTexts();
}

// Runs at Build and on each layout load, so the firmware button is shown only while the loaded
// layout offers a firmware update.
void SettingsPage::ApplyLayout(const KeyModel& model) {
    controls_.SetVisible(kFirmwareUpdateId, model.firmware.Offered());
}

// Texts are fetched at call time, so the box uses the current language; window_ is dereferenced,
// so callers check it first. Only a return of 1 counts as confirmed.
bool SettingsPage::Confirm(int text, int caption) const {
    const LanguageTexts& texts = LanguageTexts::Instance();
    return ShowMessageBox(texts.GetText(text), window_->GetSafeHwnd(), texts.GetText(caption),
                          kMessageBoxOkCancel) == 1;
}

// Like Confirm with only an OK button; the box's result is not used.
void SettingsPage::Inform(int text, int caption) const {
    const LanguageTexts& texts = LanguageTexts::Instance();
    ShowMessageBox(texts.GetText(text), window_->GetSafeHwnd(), texts.GetText(caption),
                   kMessageBoxOk);
}
