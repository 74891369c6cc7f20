// The transfers of the HID device manager: output and feature reports with their waits and
// retries, and the two queries (slot table, firmware version).
#include <algorithm>
#include <array>

#include "device/hid/hid_device_manager.h"

using std::chrono::milliseconds;

namespace {

// Byte 0 of every feature request and reply in the two queries; ReadFirmwareVersion accepts a
// reply only when its byte 0 still holds this id.
constexpr std::uint8_t kReportId = 0x07;
constexpr milliseconds kOutputRetryWait{10};
constexpr milliseconds kPayloadRetryWait{32};
constexpr milliseconds kFeatureWait{16};
// The slot table is kSlotTableReads replies of kSlotTableStride bytes each, 4 · 7 = 28 bytes, so a
// shorter buffer could not take the last reply.
constexpr size_t kSlotTableSize = 28;
constexpr int kSlotTableReads = 4;
constexpr size_t kSlotTableStride = 7;

}  // namespace

// The device is taken under state_ as a shared pointer, so the transfer keeps the object alive
// after state_ is released. An empty target has a null device, and every caller checks the device
// before it touches the sleeper.
HidDeviceManager::Target HidDeviceManager::CurrentTarget() {
    const std::lock_guard lock(state_);
    if (opened_ == 0) {
        return {};
    }
    return {CurrentDeviceLocked(), sleeper_};
}

HidDeviceManager::Target HidDeviceManager::AuxiliaryTarget() {
    const std::lock_guard lock(state_);
    if (opened_ == 0) {
        return {};
    }
    return {auxiliaryDevice_, sleeper_};
}

// Both writes go through one session, so the device's lock is held across the retry wait and no
// other transfer's report comes between the failed write and its retry. A first write of 0 bytes
// counts as failed and is retried; the result is that of the last write.
bool HidDeviceManager::WriteWithRetry(const Target& target, std::span<const std::uint8_t> report,
                                      milliseconds retryWait) {
    SharedHidDevice::Session session = target.device->Begin();
    if (session.Write(report) > 0) {
        return true;
    }
    target.sleeper->Sleep(retryWait);
    return session.Write(report) > 0;
}

// Passes the result through and adds one to the failure count for each false, including a missing
// target.
bool HidDeviceManager::Counted(bool sent) {
    if (!sent) {
        failedWrites_.fetch_add(1);
    }
    return sent;
}

bool HidDeviceManager::SendOutputReport(std::span<const std::uint8_t, 65> report) {
    const Target target = CurrentTarget();
    // && short-circuits: without a device no write is tried and the call still counts as one
    // failed write.
    return Counted(target.device && WriteWithRetry(target, report, kOutputRetryWait));
}

bool HidDeviceManager::SendAuxOutputReport(std::span<const std::uint8_t, 65> report) {
    const Target target = AuxiliaryTarget();
    return Counted(target.device && WriteWithRetry(target, report, kOutputRetryWait));
}

bool HidDeviceManager::SendPayload64(std::span<const std::uint8_t, 64> payload) {
    const Target target = CurrentTarget();
    if (!target.device) {
        return Counted(false);
    }
    // Zero-initialised, so byte 0, the report id, is 0 and the payload fills bytes 1 to 64.
    std::array<std::uint8_t, 65> report{};
    std::copy(payload.begin(), payload.end(), report.begin() + 1);
    return Counted(WriteWithRetry(target, report, kPayloadRetryWait));
}

bool HidDeviceManager::SendFeatureDelayed(std::span<const std::uint8_t, 8> report) {
    const Target target = CurrentTarget();
    if (!target.device) {
        return Counted(false);
    }
    // The wait comes before Begin, outside the device's lock, so another thread's transfer may use
    // the device during these 16 ms.
    target.sleeper->Sleep(kFeatureWait);
    return Counted(target.device->Begin().SendFeatureReport(report) > 0);
}

bool HidDeviceManager::SendFeature(std::span<const std::uint8_t, 8> report) {
    const Target target = CurrentTarget();
    return Counted(target.device && target.device->Begin().SendFeatureReport(report) > 0);
}

bool HidDeviceManager::ReadSlotTable(std::span<std::uint8_t> buffer) {
    // Checked before the target is fetched; neither early return in this method adds to the
    // failure count.
    if (buffer.size() < kSlotTableSize) {
        return false;
    }
    const Target target = CurrentTarget();
    if (!target.device) {
        return false;
    }
    SharedHidDevice::Session session = target.device->Begin();
    // The result of the request is not checked: the four reads run even when it was not sent, and
    // the call still returns true.
    session.SendFeatureReport(buffer.first(8));
    // Bytes 3 to 7 keep what the previous reply left there.
    std::array<std::uint8_t, 8> reply{};
    // Reply k lands at 7·k: k = 0 fills bytes 0 to 6 and k = 3 fills bytes 21 to 27, the last byte
    // the 28-byte minimum covers. Bytes 0 to 2 are set again before each read because the previous
    // read may have overwritten them.
    for (int k = 0; k < kSlotTableReads; ++k) {
        reply[0] = kReportId;
        reply[1] = 0xFB;
        reply[2] = 0x01;
        target.sleeper->Sleep(kFeatureWait);
        if (session.GetFeatureReport(reply) > 0) {
            std::copy(reply.begin() + 1, reply.end(),
                      buffer.begin() + static_cast<std::ptrdiff_t>(kSlotTableStride * k));
        }
    }
    return true;
}

bool HidDeviceManager::ReadFirmwareVersion(int& version) {
    const Target target = CurrentTarget();
    if (!target.device) {
        return false;
    }
    // This first wait comes before the session and so outside the device's lock; the waits before
    // each read are made inside it.
    target.sleeper->Sleep(kFeatureWait);
    SharedHidDevice::Session session = target.device->Begin();
    const std::array<std::uint8_t, 8> request{kReportId, 0xFD};
    if (session.SendFeatureReport(request) <= 0) {
        return false;
    }
    std::array<std::uint8_t, 8> reply{kReportId};
    target.sleeper->Sleep(kFeatureWait);
    // A failed read, or a reply of another report id, gets one more read after another 16 ms, with
    // byte 0 set back to the report id first.
    int read = session.GetFeatureReport(reply);
    if (read <= 0 || reply[0] != kReportId) {
        reply[0] = kReportId;
        target.sleeper->Sleep(kFeatureWait);
        read = session.GetFeatureReport(reply);
    }
    // A reply that never came is no version: reporting 0 would offer every firmware as new.
    if (read <= 0 || reply[0] != kReportId) {
        return false;
    }
    // The version is big-endian: reply bytes 0x01 and 0x02 give 1 · 256 + 2 = 258.
    version = reply[1] * 256 + reply[2];
    return true;
}

// Both pointers are copied under state_ and asked outside it, so the device's own lock is never
// taken while state_ is held.
CString HidDeviceManager::LastError() {
    std::shared_ptr<SharedHidDevice> device;
    std::shared_ptr<HidBackend> backend;
    {
        const std::lock_guard lock(state_);
        device = CurrentDeviceLocked();
        backend = backend_;
    }
    return device ? device->LastError() : backend->LastError();
}
