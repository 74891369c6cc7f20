// Per-program profiles end to end: the main window with a simulated keyboard in virtual time,
// told of active windows by a stand-in desktop. The keyboard follows the active program's
// profile and gets the default back for other programs; storms of focus changes coalesce; the
// profile list's menu links programs.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/program_profiles_fixture.h"

namespace mainwindow {
namespace {

// The program menu's rows.
constexpr int kLinkFileRow = 0;
constexpr int kLinkNextRow = 1;
constexpr int kUnlinkRow = 2;

TEST_F(ProgramProfilesTest, TheActiveProgramsProfileComesAndTheDefaultReturns) {
    OpenFollowing();
    Link(second, "editor");
    ASSERT_EQ(database.GetActiveProfile(), first);
    ASSERT_EQ(KeyboardA(), 0);

    ASSERT_TRUE(Focus(App("editor")));
    EXPECT_EQ(window->CurrentProfile(), second);
    EXPECT_EQ(KeyboardA(), 0x05);
    EXPECT_EQ(keys->Applied().back(), second);
    EXPECT_EQ(Profiles()->GetCurSel(), 1) << "the list shows it";
    EXPECT_EQ(database.GetActiveProfile(), first) << "the default stays";

    // This program's own window changes nothing: the profile can be edited in it.
    ASSERT_TRUE(Focus(WindowIdentity{.pid = getpid(), .exePath = "/x", .wmClass = "Brimlow"}));
    EXPECT_EQ(window->CurrentProfile(), second);

    // Another window of the same program: nothing is written again.
    const int keyWrites = simulated->State().slotTableRequests;
    const int lightWrites = simulated->State().lightEffectReports;
    ASSERT_TRUE(Focus(App("editor", 4001)));
    EXPECT_EQ(window->CurrentProfile(), second);
    EXPECT_EQ(simulated->State().slotTableRequests, keyWrites);

    // Any other program, and no window at all: the default.
    ASSERT_TRUE(Focus(App("shell")));
    EXPECT_EQ(window->CurrentProfile(), first);
    EXPECT_EQ(KeyboardA(), 0);
    EXPECT_EQ(simulated->State().lightEffectReports, lightWrites)
        << "both profiles light alike: the light is not written";
    ASSERT_TRUE(Focus(App("editor")));
    ASSERT_TRUE(Focus(WindowIdentity{}));
    EXPECT_EQ(window->CurrentProfile(), first);

    // The default is the profile selected by hand last.
    ClickProfile(2);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Focus(App("editor")));
    EXPECT_EQ(window->CurrentProfile(), second);
    ASSERT_TRUE(Focus(App("shell")));
    EXPECT_EQ(window->CurrentProfile(), third);
    EXPECT_EQ(KeyboardA(), 0x06);

    // A keyboard plugged in again is written with the active program's profile.
    ASSERT_TRUE(Focus(App("editor")));
    window->QueueCommand(CMD_WRITE_ALL);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->CurrentProfile(), second);
    EXPECT_EQ(KeyboardA(), 0x05);
}

TEST_F(ProgramProfilesTest, TenFocusChangesInOneWorkerStepMakeOneSwitch) {
    auto gate = std::make_shared<GateSleeper>(sleeper);
    HidDeviceManager gated(backend, gate);
    const std::shared_ptr<void> release(nullptr, [&](void*) {
        gate->Open();
        window.reset();
    });
    OpenFollowing(&gated);
    Link(second, "editor");
    Link(third, "viewer");
    const int keyWrites = simulated->State().slotTableRequests;

    // The worker is held inside a light write while the user alt-tabs ten times.
    gate->Close(std::chrono::milliseconds(100));
    window->QueueCommand(CMD_WRITE_LIGHT);
    ASSERT_TRUE(gate->WaitUntilHeld());
    for (int i = 0; i < 10; ++i) {
        desktop->Activate(App(i % 2 == 0 ? "editor" : "viewer"));
    }
    gate->Open();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->ProgramProfiles().Switches(), 1u);
    EXPECT_EQ(window->CurrentProfile(), third) << "where the storm ended";
    EXPECT_EQ(simulated->State().slotTableRequests, keyWrites + 1) << "one key write";
    EXPECT_EQ(KeyboardA(), 0x06);
}

TEST_F(ProgramProfilesTest, AProgramThatIsGoneLeavesItsProfileUnlinkedOnTheNextSwitch) {
    OpenFollowing();
    Link(second, "editor");
    Link(third, "viewer");
    ASSERT_TRUE(Focus(App("editor")));
    ASSERT_EQ(window->CurrentProfile(), second);

    std::filesystem::remove(program / "apps/editor");
    ASSERT_TRUE(Focus(App("viewer")));
    EXPECT_EQ(window->CurrentProfile(), third);
    EXPECT_TRUE(ProfileLink(database, second).IsEmpty());
    EXPECT_FALSE(ProfileLink(database, third).IsEmpty());
    CString name;
    EXPECT_TRUE(database.GetProfileName(second, name)) << "the profile stays";
    // Selected by hand it works as ever.
    ClickProfile(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(KeyboardA(), 0x05);
}

TEST_F(ProgramProfilesTest, TheProfileListsMenuLinksAndUnlinksPrograms) {
    OpenFollowing();
    // Linked to an executable chosen in the file dialog, through a link to it.
    std::filesystem::create_symlink(program / "apps/editor", program / "apps/ed");
    files->Add(ChosenFile(Utf8ToWide(program / "apps/ed")));
    {
        ModalClicker menu(L"Menu Window", {MenuRow(kLinkFileRow)});
        ClickProfile(1, LumoUI::MouseButton::kRight);
        ASSERT_TRUE(menu.Join());
    }
    LumoUI::HeadlessBackend::Pump();
    ASSERT_FALSE(files->Requests().empty());
    EXPECT_EQ(files->Requests().back().title, Language(719));
    const ProgramLink link = ProfileLink(database, second);
    EXPECT_EQ(link.exePath,
              Utf8ToWide(std::filesystem::canonical(program / "apps/editor").string()));
    ASSERT_TRUE(Focus(App("editor")));
    EXPECT_EQ(window->CurrentProfile(), second);

    // A file that is no program is refused with a message.
    files->Add(ChosenFile(Utf8ToWide(program / "apps/notes.txt")));
    CString told;
    {
        ModalClicker menu(L"Menu Window", {MenuRow(kLinkFileRow)});
        told = AnswerMessage([&] { ClickProfile(2, LumoUI::MouseButton::kRight); });
        ASSERT_TRUE(menu.Join());
    }
    EXPECT_EQ(told, Language(721));
    EXPECT_TRUE(ProfileLink(database, third).IsEmpty());

    // The next program activated gets the profile, and it comes in force with it.
    {
        ModalClicker menu(L"Menu Window", {MenuRow(kLinkNextRow)});
        ClickProfile(2, LumoUI::MouseButton::kRight);
        ASSERT_TRUE(menu.Join());
    }
    LumoUI::HeadlessBackend::Pump();
    ASSERT_TRUE(Focus(WindowIdentity{.pid = getpid(), .exePath = "/x", .wmClass = "Brimlow"}));
    EXPECT_EQ(window->ProgramProfiles().WaitingLink(), third) << "not this program's window";
    ASSERT_TRUE(Focus(App("viewer")));
    EXPECT_EQ(window->CurrentProfile(), third);
    EXPECT_EQ(KeyboardA(), 0x06);
    EXPECT_EQ(ProfileLink(database, third).wmClass, L"viewer");

    // Unlinked: the program gets the default.
    {
        ModalClicker menu(L"Menu Window", {MenuRow(kUnlinkRow)});
        ClickProfile(2, LumoUI::MouseButton::kRight);
        ASSERT_TRUE(menu.Join());
    }
    LumoUI::HeadlessBackend::Pump();
    EXPECT_TRUE(ProfileLink(database, third).IsEmpty());
    ASSERT_TRUE(Focus(App("shell")));
    ASSERT_TRUE(Focus(App("viewer")));
    EXPECT_EQ(window->CurrentProfile(), database.GetActiveProfile());
}

// The height of the program menu as it opens; the menu is closed again.
int ProgramMenuHeight(const std::function<void()>& open) {
    int height = 0;
    std::thread watcher([&] {
        const HWND hwnd = WaitForWindow(L"Menu Window");
        if (hwnd != nullptr) {
            RECT rect{};
            GetWindowRect(hwnd, &rect);
            height = rect.bottom - rect.top;
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
        }
    });
    open();
    watcher.join();
    return height;
}

TEST_F(ProgramProfilesTest, OnADesktopHidingNativeProgramsTheMenuSaysWhichAreFollowed) {
    OpenFollowing();
    // The session's own variables come back at the end.
    std::vector<std::pair<const char*, std::string>> saved;
    for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
        if (const char* value = std::getenv(name)) {
            saved.emplace_back(name, value);
        }
        unsetenv(name);
    }
    EXPECT_TRUE(DesktopFollowsEveryProgram());
    const int plain = ProgramMenuHeight([&] { ClickProfile(1, LumoUI::MouseButton::kRight); });

    // A Wayland desktop whose compositor tells nothing of its windows.
    setenv("WAYLAND_DISPLAY", "/nonexistent/wayland-0", 1);
    EXPECT_FALSE(DesktopFollowsEveryProgram());
    const int noted = ProgramMenuHeight([&] { ClickProfile(1, LumoUI::MouseButton::kRight); });
    unsetenv("WAYLAND_DISPLAY");
    for (const auto& [name, value] : saved) {
        setenv(name, value.c_str(), 1);
    }
    ASSERT_GT(plain, 0);
    // The note and its line below the choices.
    EXPECT_GT(noted, plain + 30);
    EXPECT_EQ(Language(722), CString(L"Only X11 programs are followed here"));
}

}  // namespace
}  // namespace mainwindow
