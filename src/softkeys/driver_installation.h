// Making sure the key functions carried out on the computer can work: the virtual input device
// (uinput) can be made and the catalogued keyboards' input nodes can be opened. Where they
// cannot, a program that does not run from its package offers to install udev rules that give
// the user at the seat access, through a script of its driver/ folder run by pkexec (the
// package installs those rules itself).
#pragma once

#include <functional>
#include <string>

#include "softkeys/hid_usb_filter.h"
#include "softkeys/vhidev.h"

// Where the package installs the program folder.
inline constexpr const char* kPackageProgramFolder = "/usr/lib/brimlow/";
// The rule installer, below the program folder.
inline constexpr const char* kRulesInstaller = "driver/install-udev-rules";

class DriverInstaller {
public:
    virtual ~DriverInstaller() = default;

    // Whether the installer may be offered.
    virtual bool Available() const = 0;
    // Runs it and waits until it ends; true when it ran to a good end.
    virtual bool Install() = 0;
};

// The rule installer of a program folder (UTF-8, ending with '/'), run as root through pkexec,
// which asks for an administrator's password (the user may decline). Not offered from the
// package's folder, where the package's rules are in place and a copy in /etc would only mask
// newer ones, nor when the script is missing.
class PkexecRulesInstaller final : public DriverInstaller {
public:
    explicit PkexecRulesInstaller(std::string programFolder);

    bool Available() const override;
    bool Install() override;

private:
    std::string programFolder_;
};

// Makes the virtual device anew and checks the keyboards' nodes; when either fails and the
// installer is available, runs it and checks again. When both work: releases all input of the
// device and returns true. Otherwise calls `showFailure` (the program's message "InstallDriver
// Error!") once and returns false; the program then goes on with the key functions on the
// computer switched off, while everything the keyboard does itself keeps working.
bool PrepareSoftwareFunctions(VHidev& device, const HidUsbFilter& filter,
                              DriverInstaller& installer, const std::function<void()>& showFailure);
