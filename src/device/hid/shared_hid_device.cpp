/*
 * Gives each transfer a Session whose unique_lock holds the device's mutex from construction until
 * the session is destroyed. Every Session call, Close, IsOpen and LastError checks handle_ under
 * that mutex, so once Close has moved the handle out, transfers return -1 and LastError reports
 * the device closed.
 */
#include "device/hid/shared_hid_device.h"

// The lock is taken in the constructor, so Begin blocks until the running session ends.
SharedHidDevice::Session::Session(SharedHidDevice& device) : device_(device), lock_(device.lock_) {}

int SharedHidDevice::Session::Write(std::span<const std::uint8_t> report) {
    return device_.handle_ ? device_.handle_->Write(report) : -1;
}

int SharedHidDevice::Session::SendFeatureReport(std::span<const std::uint8_t> report) {
    return device_.handle_ ? device_.handle_->SendFeatureReport(report) : -1;
}

int SharedHidDevice::Session::GetFeatureReport(std::span<std::uint8_t> report) {
    return device_.handle_ ? device_.handle_->GetFeatureReport(report) : -1;
}

void SharedHidDevice::Close() {
    std::unique_ptr<HidHandle> closing;
    {
        const std::lock_guard lock(lock_);
        closing = std::move(handle_);
    }
    // The handle closes here, outside the lock, so a slow close holds up no other caller.
}

bool SharedHidDevice::IsOpen() const {
    const std::lock_guard lock(lock_);
    return handle_ != nullptr;
}

CString SharedHidDevice::LastError() const {
    const std::lock_guard lock(lock_);
    return handle_ ? handle_->LastError() : CString(L"device closed");
}
