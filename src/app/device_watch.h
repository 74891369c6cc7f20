// Where arrivals and removals of HID devices come from: the hidraw monitor on a real system,
// the simulated keyboards under --simulate and in tests.
#pragma once

#include <memory>

#include "device/sim/simulated_hid_backend.h"
#include "os/device_change.h"
#include "os/hidraw_monitor.h"

class DeviceWatch {
public:
    virtual ~DeviceWatch() = default;
    // `callback` runs on the watch's own thread and must only queue.
    virtual bool Start(DeviceChangeCallback callback) = 0;
    virtual void Stop() = 0;
};

class HidrawDeviceWatch final : public DeviceWatch {
public:
    bool Start(DeviceChangeCallback callback) override {
        return monitor_.Start(std::move(callback));
    }
    void Stop() override { monitor_.Stop(); }

private:
    HidrawMonitor monitor_;
};

class SimulatedDeviceWatch final : public DeviceWatch {
public:
    explicit SimulatedDeviceWatch(std::shared_ptr<SimulatedHidBackend> backend)
        : backend_(std::move(backend)) {}
    bool Start(DeviceChangeCallback callback) override {
        backend_->SetDeviceChangeCallback(std::move(callback));
        return true;
    }
    void Stop() override { backend_->SetDeviceChangeCallback({}); }

private:
    std::shared_ptr<SimulatedHidBackend> backend_;
};
