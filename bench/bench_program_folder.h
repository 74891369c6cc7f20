// The program folder and main-window environment that the window benchmarks run with.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/keyboard_dlg.h"
#include "support/temp_folder.h"

// Stages `program` as the program folder: the shipped catalogue with its update address turned
// to a closed local port (no benchmark waits on the network), the layouts and skins linked; and
// the user's database folder in `home`.
inline void StageBenchProgram(TempFolder& program, const IsolatedHome& home) {
    const std::string out = BRIMLOW_OUT_DIR;
    std::ifstream shipped(out + "/config.xml");
    std::stringstream text;
    text << shipped.rdbuf();
    std::string config = text.str();
    const std::string address = "https://update.brimlow.example/";
    if (const size_t at = config.find(address); at != std::string::npos) {
        config.replace(at, address.size(), "http://127.0.0.1:9/");
    }
    program.WriteFile("config.xml", config);
    std::filesystem::create_directory_symlink(out + "/layouts", program / "layouts");
    std::filesystem::create_directory_symlink(out + "/skins", program / "skins");
    std::filesystem::create_directories(home.DataHome() + "/Brimlow Files/db");
}

// The main window's environment over that folder: no lighting engines, no bus, no exit.
inline MainWindowEnvironment BenchEnvironment(HidDeviceManager& devices, DeviceDatabase& database,
                                              const TempFolder& program, const IsolatedHome& home) {
    MainWindowEnvironment environment;
    environment.devices = &devices;
    environment.database = &database;
    environment.programFolder = Utf8ToWide(program.Path() + "/");
    environment.userDataFolder = Utf8ToWide(home.DataHome() + "/Brimlow Files/");
    environment.makeLighting = [](MusicLevelTarget&) { return nullptr; };
    environment.useBus = false;
    environment.endProcess = [](int) {};
    return environment;
}
