// The settings page (tab item 5, page layout 54): the interface language, starting with the
// desktop session, the factory reset and the two update buttons. Its handlers run on the
// window thread; what talks to the keyboard or the network goes to the worker as a command.
#pragma once

#include "app/main_window_page.h"
#include "keys/key_layout_switch.h"
#include "os/autostart_entry.h"
#include "pages/language_texts.h"
#include "pages/page_controls.h"

class SettingsPage : public MainWindowPage {
public:
    static constexpr UINT kLayoutId = 54;
    static constexpr UINT kLanguageListId = 240;
    static constexpr UINT kAutostartId = 241;
    static constexpr UINT kResetKeysId = 242;
    static constexpr UINT kFactoryResetId = 243;
    static constexpr UINT kProgramUpdateId = 244;
    static constexpr UINT kFirmwareUpdateId = 245;
    // The executable the autostart entry starts, in the program folder.
    static constexpr const wchar_t* kExecutableName = L"brimlow";

    void Build(KeyboardDlg& window) override;
    void Place(CRect client) override;
    bool OnControlMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    void OnUpdateKnown(bool program, bool firmware) override;

    // The operations of the page's controls.
    // Makes `language` (1033 or 1036) current, stores it and re-reads every text at once.
    void ChangeLanguage(int language);
    // Writes (on) or removes (off) the autostart entry.
    void SetAutostart(bool on);
    // Asks, then resets (ResetToFactory).
    void FactoryReset();
    // Resets the program's settings and, with a keyboard there, its database and the keyboard
    // itself, without asking.
    void ResetToFactory();
    void OnProgramUpdateButton();
    void OnFirmwareUpdateButton();

    const PageControls& Controls() const { return controls_; }
    const AutostartEntry& Autostart() const { return autostart_; }

private:
    void FillLanguageList();
    void SelectLanguage(int language);
    int SelectedLanguage() const;
    void ApplyTexts();
    void ApplyLayout(const KeyModel& model);
    bool Confirm(int text, int caption) const;
    void Inform(int text, int caption) const;

    KeyboardDlg* window_ = nullptr;
    PageControls controls_;
    AutostartEntry autostart_{L""};
    LanguageTexts::Subscription texts_;
    KeyLayoutSwitch::Subscription layout_;
};
