// The settings page: the autostart entry, the factory reset in either language, the update
// buttons with their badge and messages.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/composed_window_fixture.h"
#include "app/language.h"
#include "app/worker_command.h"
#include "lumoui/controls/c_check_button.h"
#include "lumoui/controls/upgrade_button.h"

namespace mainwindow {
namespace {

// The message box's buttons (client points): the one button, OK and Cancel of two.
const CPoint kOnlyButton(190, 175);
// The two buttons of a two-button box lie 70 points either side of the one button's x of 190: 190
// − 70 = 120 for OK and 190 + 70 = 260 for Cancel, all on the same row.
const CPoint kOkButton(120, 175);
const CPoint kCancelButton(260, 175);

// Opens the composed window on the settings page and keeps the simulated keyboard in `simulated`,
// so a test can read what the device received, such as its count of factory resets.
class SettingsPageTest : public ComposedWindowTest {
protected:
    // Pass false when reopening after `window.reset()`: the keyboard added by the first open is
    // still attached to the backend, and a second one would be a different device. Pumping
    // afterwards lets the tab switch finish before any click.
    void OpenSettings(bool keyboard = true) {
        if (keyboard) {
            simulated = backend->AddKeyboard(SimulatedK201(0));
        }
        OpenComposed();
        window->SelectTab(5);
        LumoUI::HeadlessBackend::Pump();
    }
    // Gives 0 for unchecked and 1 for checked. It gives −1 when the id names no control or a
    // control that is not a check box, so a wrong id fails the comparison instead of dereferencing
    // null.
    int Checked(UINT id) {
        auto* box = dynamic_cast<LumoUI::CheckControl*>(window->GetControl(id));
        return box != nullptr ? box->GetCheck() : -1;
    }
    // With a config home of "/h/.config" this gives "/h/.config/autostart/Brimlow.desktop", inside
    // the isolated home and never the real one.
    std::string EntryPath() const { return home.ConfigHome() + "/autostart/Brimlow.desktop"; }

    std::shared_ptr<SimulatedKeyboard> simulated;
};

TEST_F(SettingsPageTest, TheAutostartBoxWritesAndRemovesTheDesktopEntry) {
    OpenSettings();
    ASSERT_EQ(Checked(SettingsPage::kAutostartId), 0);
    // The point (110, 219) is the autostart box; each click toggles it.
    ClickClient(110, 219);
    EXPECT_EQ(Checked(SettingsPage::kAutostartId), 1);
    const std::string entry = ReadText(EntryPath());
    // The Exec line must name the executable in the program's own folder and end the line there.
    EXPECT_NE(entry.find("Exec=" + program.Path() + "/brimlow\n"), std::string::npos) << entry;

    // Shown checked on the next start.
    window.reset();
    // The old window's pending messages are handled before the new window reads the entry back.
    LumoUI::HeadlessBackend::Pump();
    OpenSettings(false);
    EXPECT_EQ(Checked(SettingsPage::kAutostartId), 1);

    ClickClient(110, 219);
    EXPECT_EQ(Checked(SettingsPage::kAutostartId), 0);
    EXPECT_FALSE(std::filesystem::exists(EntryPath()));
    // Off again without an entry: nothing there, nothing made.
    settingsPage->SetAutostart(false);
    EXPECT_FALSE(std::filesystem::exists(EntryPath()));
}

// The same simulated keyboard serves both languages, so `resets` counts up across the loop:
// ++resets expects 1 after English and 2 after French.
TEST_F(SettingsPageTest, AFactoryResetKeepsTheLanguageAndResetsTheProgramAndTheKeyboard) {
    OpenSettings();
    int resets = 0;
    for (const int language : {kEnglishLanguage, kFrenchLanguage}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        settingsPage->ChangeLanguage(language);
        // Every value set up here is one that the reset must undo.
        WriteRegistryString(L"exit_mode", L"1");
        settingsPage->SetAutostart(true);
        ASSERT_TRUE(std::filesystem::exists(EntryPath()));
        ProfileRecord mine;
        mine.name = L"Mine";
        ASSERT_GT(database.InsertProfile(mine), 0);

        {
            // The clicker is joined inside its own scope, so the box has closed before `Settle`
            // waits for the reset's work.
            ModalClicker clicker(L"MessageBox", {kOkButton});
            ClickClient(200, 379);
            ASSERT_TRUE(clicker.Join());
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(CurrentLanguage.load(), language);
        EXPECT_EQ(ReadLanguageSetting(), language);
        // The page's text is redrawn in the kept language, and so is the close button's tooltip.
        EXPECT_EQ(Text(239), Language(150));
        EXPECT_EQ(ReadRegistryInt(L"exit_mode"), 0);
        EXPECT_EQ(window->GetControl(KeyboardDlg::kCloseButtonId)->GetTooltip(), Language(171));
        EXPECT_FALSE(std::filesystem::exists(EntryPath()));
        EXPECT_EQ(Checked(SettingsPage::kAutostartId), 0);
        std::vector<ProfileRecord> profiles;
        database.ListProfiles(profiles);
        for (const ProfileRecord& profile : profiles) {
            EXPECT_NE(profile.name, L"Mine") << "the database starts afresh";
        }
        EXPECT_EQ(simulated->State().factoryResets, ++resets);
        // The wait dialog shown during the reset is gone once the work has settled.
        EXPECT_EQ(FindWindowW(nullptr, L"WaitDlg"), nullptr);
    }
}

TEST_F(SettingsPageTest, ACancelledFactoryResetChangesNothing) {
    OpenSettings();
    WriteRegistryString(L"exit_mode", L"2");
    settingsPage->SetAutostart(true);
    {
        ModalClicker clicker(L"MessageBox", {kCancelButton});
        ClickClient(200, 379);
        ASSERT_TRUE(clicker.Join());
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ReadRegistryInt(L"exit_mode"), 2);
    EXPECT_TRUE(std::filesystem::exists(EntryPath()));
    // Cancelling sends no reset to the keyboard.
    EXPECT_EQ(simulated->State().factoryResets, 0);
}

TEST_F(SettingsPageTest, TheProgramButtonDownloadsOnlyAKnownUpdateAndShowsItsBadge) {
    // The version is served before the window opens, so the check made at start sees 9.9.9.
    server.Serve("/program/version", {200, "9.9.9"});
    OpenSettings();
    auto* button =
        dynamic_cast<LumoUI::UpgradeButton*>(window->GetControl(SettingsPage::kProgramUpdateId));
    ASSERT_NE(button, nullptr);
    // The check at start learnt of the newer version.
    for (int i = 0; i < 500 && button->GetUpgradeStatus() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        LumoUI::HeadlessBackend::Pump();
    }
    // Only the program button carries the badge; the firmware button stays at 0.
    ASSERT_EQ(button->GetUpgradeStatus(), 1);
    EXPECT_EQ(
        dynamic_cast<LumoUI::UpgradeButton*>(window->GetControl(SettingsPage::kFirmwareUpdateId))
            ->GetUpgradeStatus(),
        0);
    ClickClient(200, 434);
    bool asked = false;
    // The file name is built from the served version. The server's request log is polled for up to
    // 5 s without pumping.
    for (int i = 0; i < 500 && !asked; ++i) {
        for (const std::string& path : server.Paths()) {
            asked = asked || path.find("Keyboard-Software-9.9.9.zip") != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(asked) << "the download starts without a question";
    // A known update downloads directly, with no message box.
    EXPECT_EQ(FindWindowW(nullptr, L"MessageBox"), nullptr);
}

// No version is served, so each button shows a one-button message box and requests no archive.
TEST_F(SettingsPageTest, WithoutAKnownUpdateTheButtonsOnlyTellSo) {
    OpenSettings();
    for (const UINT id : {SettingsPage::kProgramUpdateId, SettingsPage::kFirmwareUpdateId}) {
        SCOPED_TRACE(testing::Message() << "button " << id);
        ModalClicker clicker(L"MessageBox", {kOnlyButton});
        // y = 434 is the program button and y = 489 is the firmware button.
        ClickClient(200, id == SettingsPage::kProgramUpdateId ? 434 : 489);
        ASSERT_TRUE(clicker.Join());
        ASSERT_TRUE(Settle());
        for (const std::string& path : server.Paths()) {
            EXPECT_EQ(path.find(".zip"), std::string::npos) << path;
        }
    }
}

}  // namespace
}  // namespace mainwindow
