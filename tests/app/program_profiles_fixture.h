// The main window on the custom key page following the active program, with the simulated
// keyboard: three profiles, the second playing B on A and the third C, the first leaving A be.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/key_page_fixture.h"
#include "app/stand_in_active_windows.h"
#include "profiles/program_links.h"

namespace mainwindow {

inline constexpr int kKeyA = 0x04;

class ProgramProfilesTest : public KeyPageTest {
protected:
    void SetUp() override {
        KeyPageTest::SetUp();
        program.WriteFile("apps/editor", "#!/bin/sh\n");
        program.WriteFile("apps/viewer", "#!/bin/sh\n");
        program.WriteFile("apps/notes.txt", "not a program\n");
        for (const char* name : {"apps/editor", "apps/viewer"}) {
            chmod((program / name).c_str(), 0755);
        }
    }

    // Opens the main window following `source` (none: a stand-in the test sets, `desktop`).
    void OpenFollowing(HidDeviceManager* manager = nullptr,
                       std::unique_ptr<ActiveWindowSource> source = nullptr) {
        simulated = backend->AddKeyboard(SimulatedK201(0));
        MainWindowEnvironment environment = Environment();
        if (manager != nullptr) {
            environment.devices = manager;
        }
        if (source == nullptr) {
            auto standIn = std::make_unique<StandInActiveWindows>();
            desktop = standIn.get();
            source = std::move(standIn);
        }
        environment.activeWindows = std::move(source);
        window = std::make_unique<KeyboardDlg>(std::move(environment));
        auto page = std::make_unique<CustomKeyPage>();
        keyPage = page.get();
        window->AddPage(std::move(page));
        window->AddPage(std::make_unique<LightPage>());
        ASSERT_NE(window->CreateMainWindow(), nullptr);
        ASSERT_TRUE(window->ProgramProfiles().IsFollowing());
        ASSERT_TRUE(Settle());
        window->SelectTab(1);
        LumoUI::HeadlessBackend::Pump();
        first = RowProfile(0);
        second = RowProfile(1);
        third = RowProfile(2);
        // The second profile plays B on A, the third C; the first leaves A alone.
        Remap(second, 0x05);
        Remap(third, 0x06);
    }

    int RowProfile(int row) { return static_cast<int>(Profiles()->GetItemData(row)); }
    void Remap(int profile, int usage) {
        KeyAssignment remap;
        remap.profile = profile;
        remap.key_code = kKeyA;
        remap.macro_type = kKeyFunctionType;
        remap.macro_value = usage;
        ASSERT_GT(database.SaveKeyAssignment(remap), 0);
    }
    // The usage the keyboard plays on A; 0 for its own.
    int KeyboardA() {
        for (const auto& [slot, function] : simulated->State().functionSlots) {
            if (function.keyCode == kKeyA) {
                return function.usage;
            }
        }
        return 0;
    }
    WindowIdentity App(const std::string& name, pid_t pid = 4000) {
        // As /proc names executables: every link resolved.
        const std::string path =
            std::filesystem::weakly_canonical(program / ("apps/" + name)).string();
        return {.pid = pid, .exePath = path, .wmClass = name};
    }
    bool Focus(const WindowIdentity& app) {
        desktop->Activate(app);
        return Settle();
    }
    void Link(int profile, const std::string& name) {
        ASSERT_TRUE(LinkProfile(database, profile, LinkOfWindow(App(name))));
    }

    StandInActiveWindows* desktop = nullptr;
    int first = 0;
    int second = 0;
    int third = 0;
};

}  // namespace mainwindow
