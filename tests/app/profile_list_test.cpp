// The profile list end to end: adding, renaming, deleting and selecting with their limits,
// exporting and importing, and a profile switch that writes only what the keyboard lacks.
#include <filesystem>

#include "app/key_page_fixture.h"
#include "app/pc_software_keys.h"
#include "support/input_fakes.h"

// After the window's headers: it names a key KEY_INFO too.
#include <linux/input-event-codes.h>

namespace mainwindow {
namespace {

// Keyboard usage codes: A is 0x04 and B is 0x05, the same pair that RemapAToB and HoldsRemapAToB
// use.
constexpr int kKeyA = 0x04;
constexpr int kKeyB = 0x05;

// The default row name is language text 65, a space and the number. Expected rows are built
// through it, so they follow whatever language is set, for example "Profile 1" in English.
CString Profile(int n) {
    return LanguageTexts::Instance().GetText(65) + L" " + std::to_wstring(n);
}

class ProfileListTest : public KeyPageTest {
protected:
    // Renames row `row` by typing `text` in place of its name, then Enter.
    void Rename(int row, const CString& text) {
        // Selecting the row first matters: the rename button acts on the selected profile.
        ClickProfile(row);
        ClickProfileButton(CustomKeyPage::kRenameButtonId);
        // Twenty backspaces are more than the ten characters the editor takes, so any current name
        // is cleared before typing.
        for (int i = 0; i < 20; ++i) {
            display->PressKey(VK_BACK);
        }
        display->TypeText(text);
        // Enter commits the edit. The pump then runs the messages the commit posts, so the name is
        // stored and shown before the caller checks.
        display->PressKey(VK_RETURN);
        LumoUI::HeadlessBackend::Pump();
    }
    // Reads the name from the database for the profile id held in the row's item data, not the
    // list text. This lets tests compare what is stored with what is shown.
    CString StoredName(int row) {
        CString name;
        database.GetProfileName(static_cast<int>(Profiles()->GetItemData(row)), name);
        return name;
    }
    // A row's item data is its profile's id in the database. The tests keep ids because row
    // positions shift after deletes and adds.
    int RowProfile(int row) { return static_cast<int>(Profiles()->GetItemData(row)); }
};

// A fresh database is seeded with three profiles. The first row is then selected, loaded and
// active.
TEST_F(ProfileListTest, AFreshDatabaseGetsThreeProfilesTheFirstActive) {
    OpenKeyPage();
    EXPECT_EQ(Rows(), (std::vector<CString>{Profile(1), Profile(2), Profile(3)}));
    EXPECT_EQ(Profiles()->GetCurSel(), 0);
    EXPECT_EQ(database.GetActiveProfile(), RowProfile(0));
    EXPECT_EQ(window->CurrentProfile(), RowProfile(0));
}

TEST_F(ProfileListTest, AddingNamesTheFirstFreeNumberUpToTwoHundredProfiles) {
    OpenKeyPage();
    // Kept to show that adding a profile selects and loads it without changing the stored active
    // one.
    const int active = database.GetActiveProfile();
    ClickProfileButton(CustomKeyPage::kAddButtonId);
    EXPECT_EQ(Rows().back(), Profile(4));
    EXPECT_EQ(Profiles()->GetCurSel(), 3);
    EXPECT_EQ(window->CurrentProfile(), RowProfile(3));
    EXPECT_EQ(database.GetActiveProfile(), active) << "a new profile is not made active";
    // The new profile's keys are still put into effect on the computer even though it is not made
    // active.
    EXPECT_EQ(keys->Applied().back(), RowProfile(3));

    // With the second one gone, its number is free again.
    ClickProfile(1);
    // The delete asks first. Answering OK lets it go ahead, and the settle waits for the worker's
    // follow-up.
    AnswerMessage([&] { ClickProfileButton(CustomKeyPage::kDeleteButtonId); }, kMessageOk);
    ASSERT_TRUE(Settle());
    ClickProfileButton(CustomKeyPage::kAddButtonId);
    // After the delete the rows are numbered 1, 3 and 4, so the first free number is 2, not 5.
    EXPECT_EQ(Rows().back(), Profile(2));

    // Up to 200 profiles; the 201st is refused.
    for (int n = Profiles()->GetItemCount(); n < 200; ++n) {
        // Fillers go straight into the database to reach 200 quickly. The refresh below rereads
        // them into the list.
        ASSERT_GT(database.InsertProfile({0, L"Filler " + std::to_wstring(n), 0, L"", 0}), 0);
    }
    window->RefreshPages(kKeyPageBit);
    ASSERT_EQ(Profiles()->GetItemCount(), 200);
    // The 201st add is refused with message 295, and neither the list nor the database grows.
    EXPECT_EQ(AnswerMessage([&] { ClickProfileButton(CustomKeyPage::kAddButtonId); }),
              Language(295));
    EXPECT_EQ(Profiles()->GetItemCount(), 200);
    std::vector<ProfileRecord> stored;
    EXPECT_EQ(database.ListProfiles(stored), 200);
}

// The cases run in order on the same row. Each refused case keeps the name the case before it
// stored, so "Gaming" must come first.
TEST_F(ProfileListTest, ARenameRefusesEmptyAndBannedNames) {
    OpenKeyPage();
    const struct {
        const wchar_t* typed;
        bool refused;
        const wchar_t* stored;
    } cases[] = {
        {L"Gaming", false, L"Gaming"},
        {L"", true, L"Gaming"},
        {L"My WTF keys", true, L"Gaming"},
        {L"键盘傻逼", true, L"Gaming"},
        // A name another profile has is taken as it is.
        {L"Office", false, L"Office"},
        // The editor takes ten characters.
        {L"ABCDEFGHIJKLMN", false, L"ABCDEFGHIJ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << WideToUtf8(c.typed) << "\"");
        if (c.refused) {
            // A refused name shows message 330 and leaves both the stored and the shown name
            // unchanged.
            EXPECT_EQ(AnswerMessage([&] { Rename(1, c.typed); }), Language(330));
        } else {
            Rename(1, c.typed);
        }
        // The stored name and the row text are checked together, so a rename that only changed the
        // display would fail.
        EXPECT_EQ(StoredName(1), c.stored);
        EXPECT_EQ(Profiles()->GetItemText(1), c.stored);
    }
}

TEST_F(ProfileListTest, DeletingKeepsOneProfileSelectedAndActive) {
    OpenKeyPage();
    // Four profiles, so deletes can be tried from the middle, from the first and down to one.
    ClickProfileButton(CustomKeyPage::kAddButtonId);  // four profiles
    const int first = RowProfile(0);
    const int second = RowProfile(1);
    const int fourth = RowProfile(3);

    // Cancelled: nothing goes.
    ClickProfile(2);
    // Row 2 stays selected after the cancel, so the next delete removes it.
    AnswerMessage([&] { ClickProfileButton(CustomKeyPage::kDeleteButtonId); }, kMessageCancel);
    EXPECT_EQ(Profiles()->GetItemCount(), 4);

    // Another than the first: the one before it is selected and loaded.
    EXPECT_EQ(
        AnswerMessage([&] { ClickProfileButton(CustomKeyPage::kDeleteButtonId); }, kMessageOk),
        Language(290));
    // The delete's work runs on the worker. Settling lets it finish before the selection is
    // checked. Row 1 is the second profile again.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Profiles()->GetCurSel(), 1);
    EXPECT_EQ(window->CurrentProfile(), second);
    // No wait window is left on the display once the delete is done.
    EXPECT_EQ(FindWindowW(nullptr, L"WaitDlg"), nullptr);

    // The first, which is the active one: the new first is selected, loaded and active.
    ClickProfile(0);
    ASSERT_EQ(database.GetActiveProfile(), first);
    AnswerMessage([&] { ClickProfileButton(CustomKeyPage::kDeleteButtonId); }, kMessageOk);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Profiles()->GetCurSel(), 0);
    // With the third profile gone earlier, the rows are now second and fourth. Deleting the active
    // first profile moves both the selection and the active profile to the second.
    EXPECT_EQ(window->CurrentProfile(), second);
    EXPECT_EQ(database.GetActiveProfile(), second);

    // Down to the last one, which stays.
    ClickProfile(1);
    // Row 1 now holds the fourth profile, the one deleted next.
    ASSERT_EQ(window->CurrentProfile(), fourth);
    AnswerMessage([&] { ClickProfileButton(CustomKeyPage::kDeleteButtonId); }, kMessageOk);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Profiles()->GetItemCount(), 1);
    // With one profile left, the delete button asks nothing and removes nothing.
    ClickProfileButton(CustomKeyPage::kDeleteButtonId);  // no question, nothing goes
    EXPECT_EQ(FindWindowW(nullptr, L"MessageBox"), nullptr);
    EXPECT_EQ(Profiles()->GetItemCount(), 1);
    EXPECT_EQ(database.GetActiveProfile(), RowProfile(0));
}

TEST_F(ProfileListTest, SelectingAProfileShowsItsKeysAndPutsThemIntoEffect) {
    OpenKeyPage();
    const int second = RowProfile(1);
    // The remap is stored before the click, so selecting the profile must load it from the
    // database and write it to the keyboard.
    ASSERT_GT(database.SaveKeyAssignment(RemapAToB(second)), 0);

    ClickProfile(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->CurrentProfile(), second);
    EXPECT_EQ(database.GetActiveProfile(), second);
    // One key is marked on the picture: the A remap.
    EXPECT_EQ(Picture()->GetCheckItemCount(), 1);
    EXPECT_EQ(keys->Applied().back(), second);
    // The keyboard's function slots were written with the profile's remap.
    EXPECT_TRUE(HoldsRemapAToB(simulated->State()));

    // A right click off the rows leaves no profile selected: the picture takes no clicks.
    ClickProfile(10, LumoUI::MouseButton::kRight);
    // Row 10 lies past the three rows, so the right click clears the selection.
    EXPECT_EQ(Profiles()->GetCurSel(), -1);
    EXPECT_EQ(Picture()->IsEnabled(), 0);
    // With nothing selected, export refuses with message 158.
    EXPECT_EQ(AnswerMessage([&] { ClickProfileButton(CustomKeyPage::kExportButtonId); }),
              Language(158));
    ClickProfile(0);
    EXPECT_EQ(Picture()->IsEnabled(), 1);
}

TEST_F(ProfileListTest, AnExportedProfileComesBackAsANewOne) {
    OpenKeyPage();
    // A macro with two events, so the export must carry its events as well as its name.
    const int macro = database.InsertMacro(L"Jump");
    ASSERT_TRUE(database.ReplaceMacroEvents(
        macro, {{0, macro, 2, 0, L"C", 0x43, 10}, {0, macro, 3, 1, L"C", 0x43, 10}}));
    KeyAssignment macroKey;
    macroKey.profile = window->CurrentProfile();
    macroKey.key_code = kKeyA;
    macroKey.macro_type = kMacroFunctionType;
    macroKey.macro_value = macro;
    macroKey.macro_desc = L"Jump";
    ASSERT_GT(database.SaveKeyAssignment(macroKey), 0);

    const std::string path = program.Path() + "/My keys.xml";
    // The chosen file is queued for the next file dialog the window opens. The export then writes
    // to that path without any dialog being shown.
    files->Add(ChosenFile(Utf8ToWide(path)));
    ClickProfileButton(CustomKeyPage::kExportButtonId);
    ASSERT_TRUE(std::filesystem::exists(path));
    // The suggested file name is the profile's name plus ".xml".
    EXPECT_EQ(files->Requests().back().suggestedName, Profile(1) + L".xml");

    // With the macro renamed, the import cannot find a macro named "Jump". It must make one of its
    // own with the file's name.
    database.RenameMacro(macro, L"Jump high");  // the file's macro is no longer here
    files->Add(ChosenFile(Utf8ToWide(path)));
    ClickProfileButton(CustomKeyPage::kImportButtonId);
    ASSERT_TRUE(Settle());
    // The imported profile is named after the file, without its extension, added last, and
    // selected, loaded and made active.
    EXPECT_EQ(Rows().back(), L"My keys");
    EXPECT_EQ(Profiles()->GetCurSel(), 3);
    const int imported = RowProfile(3);
    EXPECT_EQ(window->CurrentProfile(), imported);
    EXPECT_EQ(database.GetActiveProfile(), imported);
    const KeyAssignment key = Stored(kKeyA, imported);
    EXPECT_EQ(key.macro_type, kMacroFunctionType);
    EXPECT_NE(key.macro_value, macro) << "a macro of its own";
    MacroRecord created;
    ASSERT_TRUE(database.GetMacro(key.macro_value, created));
    EXPECT_EQ(created.name, L"Jump");
    EXPECT_EQ(keys->Applied().back(), imported);

    // A file that is no profile file is told and changes nothing.
    program.WriteFile("other.xml", "<macro/>");
    // A file whose root is a macro, not a profile, is refused with message 563. No profile is
    // added.
    files->Add(ChosenFile(Utf8ToWide(program.Path() + "/other.xml")));
    EXPECT_EQ(AnswerMessage([&] { ClickProfileButton(CustomKeyPage::kImportButtonId); }),
              Language(563));
    EXPECT_EQ(Profiles()->GetItemCount(), 4);
}

// Which writes a switch between two profiles makes, by what differs between them.
TEST_F(ProfileListTest, ASwitchWritesOnlyWhatTheKeyboardDoesNotHold) {
    OpenKeyPage();
    const int first = RowProfile(0);
    const int second = RowProfile(1);
    // Both profiles' modes alike but for the brightness.
    auto setLight = [&](int profile, int mode, int brightness) {
        LightModeRecord light;
        // The first profile's record for the mode is used as a template, so the two profiles
        // differ only in brightness. Without one, a default record with speed 2 is used.
        if (!database.GetLightMode(first, mode, light)) {
            light = LightModeRecord{};
            light.speed = 2;
        }
        light.mode = mode;
        light.profile = profile;
        light.brightness = brightness;
        LightModeRecord existing;
        // Inserts the mode record on first use and updates it afterwards, so the lambda can be
        // called again for each case.
        if (!database.GetLightMode(profile, mode, existing)) {
            database.InsertLightMode(light);
        } else {
            database.UpdateLightMode(profile, mode, light);
        }
    };
    // The stored active light mode is one for all profiles: the one switched to gets it.
    int secondMode = 3;
    auto switchTo = [&](int row) {
        // The active light mode is stored once for all profiles, so it is set for the target row
        // before the click. Row 0 always uses mode 3.
        database.SetActiveLightMode(RowProfile(row), row == 0 ? 3 : secondMode);
        ClickProfile(row);
        return Settle();
    };
    auto setKey = [&](int profile, int usage) {
        KeyAssignment remap;
        remap.profile = profile;
        remap.key_code = kKeyA;
        remap.macro_type = kKeyFunctionType;
        remap.macro_value = usage;
        // Usage 0 resets the A key of the second profile between cases.
        database.SaveKeyAssignment(remap);
    };
    // Both profiles start with mode 3 at brightness 4, the same settings.
    setLight(first, 3, 4);
    setLight(second, 3, 4);
    // The keyboard holds the first profile as written.
    ASSERT_TRUE(switchTo(0));

    const struct {
        const char* what;
        std::function<void()> change;
        bool keys;
        bool light;
    } cases[] = {
        {"nothing differs", [] {}, false, false},
        {"the keys differ", [&] { setKey(second, kKeyB); }, true, false},
        {"the light differs", [&] { setLight(second, 3, 2); }, false, true},
        {"both differ",
         [&] {
             // Changes the key usage, moves to mode 4 at brightness 1, and makes the switch use
             // mode 4.
             setKey(second, 0x06);
             setLight(second, 4, 1);
             secondMode = 4;
         },
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both profiles alike, the keyboard on the first.
        setKey(second, 0);
        // Each case resets the second profile to match the first. The mode-4 record from the last
        // case stays, but the switch goes back to mode 3.
        setLight(second, 3, 4);
        secondMode = 3;
        // The keyboard is put back on the first profile, so it holds what the second will be
        // compared with.
        ASSERT_TRUE(switchTo(0));
        c.change();
        // The counters are copied before the switch. Only their growth tells whether the switch
        // wrote slot tables or light effects.
        const SimulatedKeyboardState before = simulated->State();
        ASSERT_TRUE(switchTo(1));
        const SimulatedKeyboardState after = simulated->State();
        EXPECT_EQ(after.slotTableRequests > before.slotTableRequests, c.keys);
        EXPECT_EQ(after.lightEffectReports > before.lightEffectReports, c.light);
        // Software keys are applied on every switch, whatever the keyboard already holds.
        EXPECT_EQ(keys->Applied().back(), second);
    }

    // After a failed write nothing is taken as known.
    setKey(second, 0);
    // Both profiles match again, so a switch would normally write no light.
    setLight(second, 3, 4);
    secondMode = 3;
    ASSERT_TRUE(switchTo(0));
    simulated->FailNextWrites(1);
    // The queued light write fails once. Afterwards the light is rewritten on the next switch even
    // though both profiles' lights match.
    window->QueueCommand(CMD_WRITE_LIGHT);
    ASSERT_TRUE(Settle());
    const int lightWrites = simulated->State().lightEffectReports;
    ASSERT_TRUE(switchTo(1));
    EXPECT_GT(simulated->State().lightEffectReports, lightWrites);
}

TEST_F(ProfileListTest, APcSideFunctionOfAnImportedProfileReachesTheVirtualDevice) {
    // The sink records what the virtual device emits. The filter factory captures its key source,
    // so the test can feed key events.
    auto sink = std::make_shared<inputfakes::FakeVirtualSink>();
    VHidev device{sink, sleeper};
    auto passThrough = std::make_shared<inputfakes::FakePassThrough>();
    inputfakes::FakeKeySource* source = nullptr;
    PcInputParts parts;
    parts.device = &device;
    parts.makeFilter = [&](const std::vector<MatchEntry>&) {
        auto keyboard = std::make_unique<inputfakes::FakeKeySource>();
        source = keyboard.get();
        return std::make_unique<HidUsbFilter>(std::move(keyboard), passThrough);
    };
    parts.sleeper = sleeper;
    auto pcKeys = std::make_shared<PcSoftwareKeys>(std::move(parts));
    // The window goes before the devices it uses.
    const std::shared_ptr<void> closeFirst(nullptr, [&](void*) {
        window.reset();
        LumoUI::HeadlessBackend::Pump();
    });
    // The keyboard is added before the window is made, so the first connect finds it.
    simulated = backend->AddKeyboard(SimulatedK201(0));
    MainWindowEnvironment environment = Environment();
    environment.softwareKeys = pcKeys;
    window = std::make_unique<KeyboardDlg>(std::move(environment));
    window->AddPage(std::make_unique<CustomKeyPage>());
    ASSERT_NE(window->CreateMainWindow(), nullptr);
    ASSERT_TRUE(Settle());
    window->SelectTab(1);
    LumoUI::HeadlessBackend::Pump();
    // The source is set only once the PC keys have built their filter for the window.
    ASSERT_NE(source, nullptr);

    // A media key from the picker on A.
    ClickKey(kKeyA);
    ClickPicker(238);  // play/pause
    // A mouse button, which only a profile file gives, on B.
    program.WriteFile("Mouse.xml",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n"
                      "<profileinfo name=\"x\"/>\r\n<keyitems>\r\n"
                      "<item fn_layer=\"0\" key_code=\"5\" layout_value=\"0\" layout_desc=\"\" "
                      "macro_type=\"5\" macro_value=\"1\" macro_value2=\"0\" macro_value3=\"0\" "
                      "macro_desc=\"Left\"/>\r\n</keyitems>\r\n</profile>\r\n");
    // The imported profile maps key B to a mouse button, which the picker does not offer.
    files->Add(ChosenFile(Utf8ToWide(program.Path() + "/Mouse.xml")));
    ClickProfileButton(CustomKeyPage::kImportButtonId);
    ASSERT_TRUE(Settle());
    source->Key(3, KEY_B, 1);
    ASSERT_TRUE(source->Settle());
    // While B is held, the left button is held on the virtual device. Releasing B afterwards
    // leaves nothing held.
    EXPECT_EQ(sink->Held(), std::set<int>{BTN_LEFT});
    source->Key(3, KEY_B, 0);
    ASSERT_TRUE(source->Settle());

    // Back on the first profile the media key plays.
    ClickProfile(0);
    ASSERT_TRUE(Settle());
    // Reports from the B presses are cleared, so only A's events are searched.
    sink->ClearReports();
    source->Key(3, KEY_A, 1);
    source->Key(3, KEY_A, 0);
    ASSERT_TRUE(source->Settle());
    bool played = false;
    // Any press of the play/pause key among the emitted events counts.
    for (const InputEvent& event : sink->KeyEvents()) {
        played = played || (event.code == KEY_PLAYPAUSE && event.value == 1);
    }
    EXPECT_TRUE(played);
}

TEST_F(ProfileListTest, DefaultNamesFollowTheLanguage) {
    LanguageTexts::Instance().SetLanguage(kEnglishLanguage);
    OpenKeyPage();
    // The stored name is changed to "Profil 2", which is not the English default.
    ASSERT_TRUE(database.RenameProfile(RowProfile(1), L"Profil 2"));
    window->RefreshPages(kKeyPageBit);
    EXPECT_EQ(Profiles()->GetItemText(0), L"Profile 1");
    // In English the list shows "Profile 2" for the name stored as "Profil 2".
    EXPECT_EQ(Profiles()->GetItemText(1), L"Profile 2") << "stored as Profil 2";
    LanguageTexts::Instance().SetLanguage(kFrenchLanguage);
    // Changing the language renames the rows without a refresh: the first follows text 65, and the
    // second shows its stored "Profil 2" as it is.
    EXPECT_EQ(Profiles()->GetItemText(0), Language(65) + L" 1");
    EXPECT_EQ(Profiles()->GetItemText(1), L"Profil 2");
    CString stored;
    database.GetProfileName(RowProfile(0), stored);
    // Changing the language only changes what is shown. The database keeps the name it had.
    EXPECT_EQ(stored, L"Profile 1") << "the stored name stays";
}

}  // namespace
}  // namespace mainwindow
