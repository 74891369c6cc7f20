/*
 * Runs the udev rule script through pkexec and checks at start-up whether the virtual device and
 * keyboard nodes open, trying the installer at most once between two checks.
 */
#include "softkeys/driver_installation.h"

#include <unistd.h>

#include "os/child_process.h"

PkexecRulesInstaller::PkexecRulesInstaller(std::string programFolder)
    : programFolder_(std::move(programFolder)) {}

bool PkexecRulesInstaller::Available() const {
    // kRulesInstaller is appended as is, so the folder must end with '/'. The script must also be
    // executable for the current user.
    return programFolder_ != kPackageProgramFolder &&
           access((programFolder_ + kRulesInstaller).c_str(), X_OK) == 0;
}

bool PkexecRulesInstaller::Install() {
    const ChildProcessResult run =
        RunChildProcess({"pkexec", programFolder_ + kRulesInstaller}, std::stop_token());
    return run.started && run.exitCode == 0;
}

bool PrepareSoftwareFunctions(VHidev& device, const HidUsbFilter& filter,
                              DriverInstaller& installer,
                              const std::function<void()>& showFailure) {
    const auto ready = [&] {
        // Closing first makes each check open the device anew, so the check after installing sees
        // the new permissions.
        device.Close();
        return device.Open() && filter.CanOpenKeyboards();
    };
    bool works = ready();
    if (!works && installer.Available() && installer.Install()) {
        works = ready();
    }
    if (!works) {
        // On failure the device is left closed.
        device.Close();
        if (showFailure) {
            showFailure();
        }
        return false;
    }
    device.ReleaseAll();
    return true;
}
