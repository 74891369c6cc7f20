#include "app/startup.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/command_help.h"
#include "app/command_line.h"
#include "app/display_scale_choice.h"
#include "app/keyboard_dlg.h"
#include "app/language.h"
#include "app/pc_software_keys.h"
#include "device/catalogue/catalogue_reader.h"
#include "device/catalogue/match_entry_collector.h"
#include "device/hid/hid_device_manager.h"
#include "device/sim/simulated_hid_backend.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/module_resources.h"
#include "lumoui/win/win_api.h"
#include "lumoui/win/window_backend.h"
#include "os/exit_signals.h"
#include "os/folders.h"
#include "os/instance_activation.h"
#include "os/single_instance.h"
#include "pages/main_window_pages.h"

using LumoUI::Manager;

namespace {

// How long the window thread has to take an exit signal before the signal's thread ends the
// program itself.
constexpr auto kExitGrace = std::chrono::seconds(3);

// "<program name> <version>", both from the catalogue. The version is the one the about area
// shows and the update check compares, so it is read as the main window reads it.
int PrintVersion() {
    const CString path = CatalogueFilePath();
    CString name = Manager::GetDeviceName();
    ReadProgramName(path, name);
    DeviceCatalogue catalogue;
    MatchEntryCollector ignored;
    if (!LoadCatalogue(path, catalogue, ignored) || catalogue.facts.version.empty()) {
        std::fprintf(stderr, "%s: no version in %s\n", std::string(kCommandName).c_str(),
                     WideToUtf8(path).c_str());
        return 1;
    }
    std::printf("%s %s\n", WideToUtf8(name).c_str(), WideToUtf8(catalogue.facts.version).c_str());
    return 0;
}

// The main window's steps: made, centred and run modally; the signals and the second start
// reach it meanwhile. The exit code when the modal run returns (1).
int RunMainWindow(const CString& name, std::shared_ptr<SimulatedHidBackend> simulated) {
    Manager::InitGdiplus();
    MainWindowEnvironment environment;
    environment.softwareKeys = std::make_shared<PcSoftwareKeys>();
    if (simulated != nullptr) {
        environment.deviceWatch = std::make_unique<SimulatedDeviceWatch>(simulated);
    }
    KeyboardDlg window(std::move(environment));
    AddMainWindowPages(window);

    // Every way out runs the window's exit: SIGTERM, SIGINT and SIGHUP as the outside exit
    // request, and the window's own exit when its thread does not take that in time (or there
    // is no window yet); the display going away with the session ends it the same way.
    ExitSignals signals;
    signals.Start([&window](int) {
        if (const HWND hwnd = window.Handle()) {
            PostMessageW(hwnd, KeyboardDlg::kExitRequestMessage, KeyboardDlg::kExitRequestCode, 0);
            std::this_thread::sleep_for(kExitGrace);
        }
        window.ExitFromAnyThread();
    });
    LumoUI::SetDisplayLostHandler([&window] { window.ExitFromAnyThread(); });

    if (window.CreateMainWindow() == nullptr) {
        Manager::UnInitGdiplus();
        return 1;
    }
    const HWND hwnd = window.GetSafeHwnd();
    // A second start brings this window forward, as a left click on the tray icon does.
    BusConnection activationBus;
    activationBus.Open();
    InstanceActivationServer activation;
    activation.Start(name, activationBus, [hwnd] {
        PostMessageW(hwnd, KeyboardDlg::kTrayMessage, KeyboardDlg::kTrayIconId, WM_LBUTTONDOWN);
    });

    window.ShowModal(SW_SHOW);

    activation.Stop();
    activationBus.Close();
    LumoUI::SetDisplayLostHandler({});
    signals.Stop();
    Manager::UnInitGdiplus();
    return 1;
}

}  // namespace

int RunBrimlow(int argc, char** argv) {
    // Before any thread starts, so that every thread leaves these signals to the exit path.
    ExitSignals::Block();

    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, line, error)) {
        const std::string command(kCommandName);
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", command.c_str(),
                     error.c_str(), command.c_str());
        return 2;
    }
    // Help and version touch nothing: no lock, no settings, no user folders.
    if (line.help) {
        std::fputs(FormatHelpText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        return PrintVersion();
    }

    std::shared_ptr<SimulatedHidBackend> simulated;
    if (line.simulate) {
        simulated = MakeSimulatedKeyboardBackend();
        HidDeviceManager::Instance().SetBackend(simulated);
    }
    LumoUI::SelectDefaultWindowBackend(line.headless);

    // The program's name comes from the catalogue; without one the toolkit's default stays.
    CString catalogueName;
    if (ReadProgramName(CatalogueFilePath(), catalogueName)) {
        Manager::SetDeviceName(catalogueName);
    }
    const CString name = Manager::GetDeviceName();
    ApplyDisplayScaleChoice(name);

    // Held until the process ends: a second copy asks the first to show its window and leaves.
    static SingleInstanceLock instanceLock;
    if (!instanceLock.Acquire(name)) {
        RequestShowFirstInstance(name);
        std::printf("%s is already running.\n", WideToUtf8(name).c_str());
        return 0;
    }

    SettleLanguage();

    // Windows and images load the program's own resources from this module.
    Manager::SetInstance(LumoUI::GetProgramModule());

    const CString dataFolder = GetUserDataFolder();
    CreateFolderPath(dataFolder + L"db");

    std::printf("%s started: language %d, user data in %s\n", WideToUtf8(name).c_str(),
                CurrentLanguage.load(), WideToUtf8(dataFolder).c_str());
    std::fflush(stdout);
    return RunMainWindow(name, simulated);
}
