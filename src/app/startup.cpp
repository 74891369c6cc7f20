#include "app/startup.h"

#include <cstdio>
#include <string>

#include "app/command_help.h"
#include "app/command_line.h"
#include "app/language.h"
#include "device/catalogue/catalogue_reader.h"
#include "device/catalogue/match_entry_collector.h"
#include "device/hid/hid_device_manager.h"
#include "device/sim/simulated_hid_backend.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/module_resources.h"
#include "lumoui/win/window_backend.h"
#include "os/folders.h"
#include "os/single_instance.h"

using LumoUI::Manager;

namespace {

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

}  // namespace

int RunBrimlow(int argc, char** argv) {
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

    if (line.simulate) {
        HidDeviceManager::Instance().SetBackend(MakeSimulatedKeyboardBackend());
    }
    LumoUI::SelectDefaultWindowBackend(line.headless);

    // The program's name comes from the catalogue; without one the toolkit's default stays.
    CString catalogueName;
    if (ReadProgramName(CatalogueFilePath(), catalogueName)) {
        Manager::SetDeviceName(catalogueName);
    }
    const CString name = Manager::GetDeviceName();

    // Held until the process ends: a second copy finds it taken and leaves.
    static SingleInstanceLock instanceLock;
    if (!instanceLock.Acquire(name)) {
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
    return 0;
}
