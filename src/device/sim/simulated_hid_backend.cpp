/*
 * Answers enumeration and opening from a list of simulated keyboards, with one mutex guarding the
 * list, the callback and the last error. Each keyboard keeps its own state and handles. The
 * backend copies the list before walking it, so no keyboard is queried while the backend's lock is
 * held.
 */
#include "device/sim/simulated_hid_backend.h"

#include "device/hid/real_sleeper.h"

SimulatedHidBackend::SimulatedHidBackend(std::shared_ptr<const Sleeper> clock)
    : clock_(std::move(clock)) {}

std::shared_ptr<SimulatedKeyboard> SimulatedHidBackend::AddKeyboard(
    SimulatedKeyboardIdentity identity, bool plugged) {
    const std::lock_guard lock(lock_);
    // Instance numbers start at 1 and follow the order of adding; they name the keyboard's paths
    // (sim:instance:number).
    auto keyboard = std::make_shared<SimulatedKeyboard>(
        std::move(identity), static_cast<int>(keyboards_.size()) + 1, clock_, plugged);
    // The new keyboard gets the callback already set, so it announces arrivals and removals like
    // the others.
    keyboard->SetDeviceChangeCallback(callback_);
    keyboards_.push_back(keyboard);
    return keyboard;
}

std::vector<std::shared_ptr<SimulatedKeyboard>> SimulatedHidBackend::Keyboards() const {
    const std::lock_guard lock(lock_);
    return keyboards_;
}

void SimulatedHidBackend::SetDeviceChangeCallback(DeviceChangeCallback callback) {
    const std::lock_guard lock(lock_);
    callback_ = std::move(callback);
    for (const std::shared_ptr<SimulatedKeyboard>& keyboard : keyboards_) {
        keyboard->SetDeviceChangeCallback(callback_);
    }
}

std::vector<HidInterfaceInfo> SimulatedHidBackend::Enumerate() {
    std::vector<HidInterfaceInfo> interfaces;
    for (const std::shared_ptr<SimulatedKeyboard>& keyboard : Keyboards()) {
        if (keyboard->IsPlugged()) {
            const std::vector<HidInterfaceInfo>& own = keyboard->Interfaces();
            interfaces.insert(interfaces.end(), own.begin(), own.end());
        }
    }
    return interfaces;
}

std::unique_ptr<HidHandle> SimulatedHidBackend::Open(const std::string& path) {
    // The error kept is the last refusal from a keyboard whose interface matched the path, or No
    // such device when none matched; a refusal does not stop the search through later keyboards.
    CString error = L"No such device";
    for (const std::shared_ptr<SimulatedKeyboard>& keyboard : Keyboards()) {
        const std::vector<HidInterfaceInfo>& interfaces = keyboard->Interfaces();
        for (size_t i = 0; i < interfaces.size(); ++i) {
            if (interfaces[i].path == path) {
                std::unique_ptr<HidHandle> handle = keyboard->Open(i, error);
                if (handle) {
                    return handle;
                }
            }
        }
    }
    const std::lock_guard lock(lock_);
    lastError_ = error;
    return nullptr;
}

CString SimulatedHidBackend::LastError() const {
    const std::lock_guard lock(lock_);
    return lastError_;
}

std::shared_ptr<SimulatedHidBackend> MakeSimulatedKeyboardBackend(int deviceType) {
    auto backend = std::make_shared<SimulatedHidBackend>(RealSleeper::Shared());
    backend->AddKeyboard(deviceType == 102 ? SimulatedK102() : SimulatedK201(0));
    return backend;
}
