// The commands of the main window's worker thread. Everything that talks to the keyboard runs
// as one of them, one at a time, in the order queued.
#pragma once

enum WorkerCommand : int {
    // Once per run: device refresh and connection state.
    CMD_CONNECT = 1,
    // A catalogued keyboard came or went: device refresh and connection state.
    CMD_DEVICE_ARRIVED = 2,
    CMD_DEVICE_REMOVED = 3,
    // The device list chose another keyboard type: its layout, database and device.
    CMD_SELECT_DEVICE = 4,
    // The pages re-read the keyboard's database and the keyboard is written from it.
    CMD_WRITE_ALL = 5,
    CMD_WRITE_KEYS = 6,
    CMD_WRITE_LIGHT = 7,
    CMD_WRITE_KEY_COLOURS = 8,
    CMD_FACTORY_RESET = 10,
    CMD_CHECK_PROGRAM_UPDATE = 12,
    CMD_CHECK_FIRMWARE_UPDATE = 13,
    CMD_DOWNLOAD_PROGRAM_UPDATE = 14,
    CMD_DOWNLOAD_FIRMWARE_UPDATE = 15,
    CMD_RUN_FIRMWARE_UPDATER = 16,
};

// Commands that do their work even without a keyboard: the refreshes and the program update
// check. Every other command is dropped while no catalogued keyboard is connected.
constexpr bool RunsWithoutKeyboard(int command) {
    return command == CMD_CONNECT || command == CMD_DEVICE_ARRIVED ||
           command == CMD_DEVICE_REMOVED || command == CMD_CHECK_PROGRAM_UPDATE;
}

// Whether the command is one of the table; other values are dropped unrun.
constexpr bool IsWorkerCommand(int command) {
    return (command >= CMD_CONNECT && command <= CMD_WRITE_KEY_COLOURS) ||
           command == CMD_FACTORY_RESET ||
           (command >= CMD_CHECK_PROGRAM_UPDATE && command <= CMD_RUN_FIRMWARE_UPDATER);
}

// Commands that hold the main window disabled while they run (4 and up).
constexpr bool DisablesWindow(int command) {
    return command >= CMD_SELECT_DEVICE;
}
