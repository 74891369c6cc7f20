// The commands of the command line carried out on the composed main window with a simulated
// keyboard: what they print, what reaches the keyboard and the database, and the exit codes of
// what goes wrong.
#include "app/command_runner.h"

#include <filesystem>

#include "app/composed_window_fixture.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "keys/key_function_plan.h"
#include "lumoui/controls/d_list_box.h"
#include "pages/custom_key_page.h"

namespace mainwindow {
namespace {

using enum ProgramCommandKind;

// This fixture adds a simulated keyboard before the window is composed and keeps it, so tests can
// inspect what the keyboard received.
class CommandRunnerTest : public ComposedWindowTest {
protected:
    void Open(SimulatedKeyboardIdentity identity = SimulatedK201(0)) {
        // The keyboard is added before OpenComposed, so the window is created with it already
        // connected.
        simulated = backend->AddKeyboard(std::move(identity));
        OpenComposed();
    }
    // Carries the command out and lets the worker write what it queued.
    CommandReply Run(ProgramCommandKind kind, std::vector<std::string> arguments = {}) {
        // Each command gets a fresh runner on the window. Settle then lets the queued writes
        // finish, so later checks on the keyboard and the database see them.
        const CommandReply reply = CommandRunner(*window).Apply({kind, std::move(arguments)});
        EXPECT_TRUE(Settle());
        return reply;
    }
    // Profiles are matched by exact name. A result of 0 means none matched, which callers guard
    // with ASSERT_GT.
    int ProfileNamed(const CString& name) {
        std::vector<ProfileRecord> profiles;
        database.ListProfiles(profiles);
        for (const ProfileRecord& profile : profiles) {
            if (profile.name == name) {
                return profile.profile;
            }
        }
        return 0;
    }
    LumoUI::DListBox* List(UINT id) {
        // The result is null when the control is missing or is not a list box.
        return dynamic_cast<LumoUI::DListBox*>(window->GetControl(id));
    }

    std::shared_ptr<SimulatedKeyboard> simulated;
};

TEST_F(CommandRunnerTest, ListingShowsTheKeyboardItsProfilesAndTheCurrentProfilesLightModes) {
    Open();
    const CommandReply reply = Run(kList);
    EXPECT_EQ(reply.exitCode, kExitDone);
    EXPECT_EQ(reply.error, "");
    // '*' marks the current profile and the current light mode, and the modes are numbered from 1.
    EXPECT_EQ(reply.output,
              "Keyboard: Brimlow K201\n"
              "Profiles:\n* Profile 1\n  Profile 2\n  Profile 3\n"
              "Light modes:\n  1 Static\n  2 Breathing\n* 3 Wave\n  4 Reactive\n  5 Ripple\n"
              "  6 Spectrum\n  7 Starlight\n  8 Custom\n  9 Music\n");

    // In French the names are those the pages show.
    LanguageTexts::Instance().SetLanguage(kFrenchLanguage);
    const std::string french = Run(kList).output;
    // The expected line is text 65 of the current language, converted to UTF-8, followed by ' 1'
    // and marked current with '*'.
    EXPECT_NE(french.find("* " + WideToUtf8(LanguageTexts::Instance().GetText(65)) + " 1\n"),
              std::string::npos)
        << french;
}

TEST_F(CommandRunnerTest, ApplyingAProfileWritesItToTheKeyboardAndShowsIt) {
    Open();
    const int second = ProfileNamed(L"Profile 2");
    // Profile 2 gets a remap that the keyboard does not hold yet, so finding it afterwards shows
    // that applying the profile wrote it.
    ASSERT_GT(database.SaveKeyAssignment(RemapAToB(second)), 0);
    ASSERT_FALSE(HoldsRemapAToB(simulated->State()));

    // An empty CommandReply is the success result: kExitDone, with no output and no error.
    EXPECT_EQ(Run(kApplyProfile, {"Profile 2"}), CommandReply{});
    EXPECT_EQ(window->CurrentProfile(), second);
    EXPECT_EQ(database.GetActiveProfile(), second);
    // The list selects row 1, the second profile, so the page follows the command.
    EXPECT_EQ(List(CustomKeyPage::kProfileListId)->GetCurSel(), 1);
    EXPECT_TRUE(HoldsRemapAToB(simulated->State()));
    EXPECT_EQ(keys->Applied().back(), second);
}

TEST_F(CommandRunnerTest, ChoosingALightModeByNameOrNumberSendsIt) {
    Open();
    const int profile = window->CurrentProfile();
    // Light mode names match regardless of case, so 'bREATHING' finds mode 2. The mode is stored
    // as 2 but sent to the keyboard as index 1, and shown at list row 1.
    EXPECT_EQ(Run(kSetLight, {"bREATHING"}), CommandReply{});
    EXPECT_EQ(database.GetActiveLightMode(profile), 2);
    EXPECT_EQ(simulated->State().lightEffect->modeIndex, 1);
    EXPECT_EQ(List(LightPage::kModeListId)->GetCurSel(), 1);

    // A number picks the listed mode: 5 is stored as 5 and sent as index 4.
    EXPECT_EQ(Run(kSetLight, {"5"}), CommandReply{});
    EXPECT_EQ(database.GetActiveLightMode(profile), 5);
    EXPECT_EQ(simulated->State().lightEffect->modeIndex, 4);
}

TEST_F(CommandRunnerTest, AnExportedProfileComesBackAsTheCurrentProfile) {
    Open();
    ASSERT_GT(database.SaveKeyAssignment(RemapAToB(window->CurrentProfile())), 0);
    const std::string path = program / "Travel keys.xml";
    EXPECT_EQ(Run(kExportProfile, {"Profile 1", path}), CommandReply{});
    ASSERT_TRUE(std::filesystem::exists(path));

    // Elsewhere: profile 2, without the remap, is current.
    ASSERT_EQ(Run(kApplyProfile, {"Profile 2"}).exitCode, kExitDone);
    // The import names the profile after the file, 'Travel keys', adds it as row 3, makes it
    // current and writes it, so profile 1's remap comes back.
    const CommandReply imported = Run(kImportProfile, {path});
    EXPECT_EQ(imported, (CommandReply{kExitDone, "Imported 'Travel keys'\n", ""}));
    const int profile = ProfileNamed(L"Travel keys");
    ASSERT_GT(profile, 0);
    EXPECT_EQ(window->CurrentProfile(), profile);
    EXPECT_EQ(database.GetActiveProfile(), profile);
    EXPECT_EQ(List(CustomKeyPage::kProfileListId)->GetItemText(3), L"Travel keys");
    EXPECT_EQ(List(CustomKeyPage::kProfileListId)->GetCurSel(), 3);
    EXPECT_TRUE(HoldsRemapAToB(simulated->State()));
}

TEST_F(CommandRunnerTest, TheFactoryResetResetsTheKeyboardWithoutAsking) {
    Open();
    ASSERT_EQ(Run(kApplyProfile, {"Profile 3"}).exitCode, kExitDone);
    // The reset runs with no message box, and the registry's exit_mode stays 0.
    EXPECT_EQ(Run(kFactoryReset), CommandReply{});
    EXPECT_EQ(simulated->State().factoryResets, 1);
    EXPECT_EQ(FindWindowW(nullptr, L"MessageBox"), nullptr);
    EXPECT_EQ(ReadRegistryInt(L"exit_mode"), 0);
}

TEST_F(CommandRunnerTest, WhatCannotBeDoneEndsWithItsExitCodeAndWritesNothing) {
    Open();
    // This file is cut short inside its XML, while macro.xml is whole but holds another kind of
    // document.
    program.WriteFile("torn.xml", "<?xml version=\"1.0\"?>\r\n<profile><keyitems>");
    program.WriteFile("macro.xml", "<?xml version=\"1.0\"?>\r\n<macro></macro>\r\n");
    const std::string missing = program / "missing.xml";
    const std::string torn = program / "torn.xml";
    const std::string foreign = program / "macro.xml";
    const std::string nowhere = program / "no folder/out.xml";
    struct Case {
        ProgramCommandKind kind;
        std::vector<std::string> arguments;
        int exitCode;
        std::string error;
    };
    // Profile names match exactly, case included, so 'profile 2' fails, unlike light mode names.
    // Export looks up the profile before the file, so 'Nobody' reports not found even with an
    // unwritable path. Light mode numbers outside 1 to 9 count as unknown names.
    const Case cases[] = {
        {kApplyProfile, {"Profile 9"}, kExitNotFound, "no profile named 'Profile 9'"},
        {kApplyProfile, {"profile 2"}, kExitNotFound, "no profile named 'profile 2'"},
        {kExportProfile, {"Nobody", nowhere}, kExitNotFound, "no profile named 'Nobody'"},
        {kExportProfile, {"Profile 1", nowhere}, kExitFailed, "cannot write " + nowhere},
        {kImportProfile, {missing}, kExitBadFile, "cannot read " + missing},
        {kImportProfile, {torn}, kExitBadFile, torn + " is not a profile file"},
        {kImportProfile, {foreign}, kExitBadFile, foreign + " is not a profile file"},
        {kSetLight, {"Disco"}, kExitNotFound, "no light mode named 'Disco'"},
        {kSetLight, {"0"}, kExitNotFound, "no light mode named '0'"},
        {kSetLight, {"10"}, kExitNotFound, "no light mode named '10'"},
    };
    // This is the count of reports sent before the failing commands, and it must not grow while
    // they run.
    const size_t reports = simulated->Reports().size();
    for (const Case& c : cases) {
        const CommandReply reply = Run(c.kind, c.arguments);
        // A failure puts nothing on the output, and its error carries the 'brimlow: ' prefix and a
        // closing newline.
        EXPECT_EQ(reply, (CommandReply{c.exitCode, "", "brimlow: " + c.error + "\n"})) << c.error;
    }
    EXPECT_EQ(simulated->Reports().size(), reports) << "nothing reached the keyboard";
    std::vector<ProfileRecord> profiles;
    database.ListProfiles(profiles);
    EXPECT_EQ(profiles.size(), 3u) << "nothing was imported";
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(CommandRunnerTest, WithoutAKeyboardEveryCommandSaysSo) {
    OpenComposed();
    for (const ProgramCommandKind kind :
         {kList, kApplyProfile, kExportProfile, kImportProfile, kSetLight, kFactoryReset}) {
        // Every command kind gets the same two arguments, and each is refused with
        // kExitNoKeyboard, so the missing keyboard is reported rather than any trouble with the
        // arguments.
        const CommandReply reply = Run(kind, {"Profile 1", program / "out.xml"});
        EXPECT_EQ(reply,
                  (CommandReply{kExitNoKeyboard, "", "brimlow: no keyboard is connected\n"}));
    }
    EXPECT_FALSE(std::filesystem::exists(program / "out.xml"));
}

TEST_F(CommandRunnerTest, AKeyboardOfTheFirstFamilyTakesTheCommandsToo) {
    Open(SimulatedK102());
    EXPECT_TRUE(Run(kList).output.starts_with("Keyboard: Brimlow K102\n"));
    EXPECT_EQ(Run(kSetLight, {"Static"}), CommandReply{});
    // The first family's state keeps the listed number itself, 1 for Static, rather than the
    // zero-based index the second family holds.
    EXPECT_EQ(simulated->State().lightMode, 1);
}

}  // namespace
}  // namespace mainwindow
