// The virtual input device on Linux: one uinput device with keyboard keys, mouse buttons and
// media keys. The virtual device's reports become key and button events, and the key filter
// sends through it what the grabbed keyboards report besides the keys it carries out. It
// exists only while the program runs: the kernel removes it, with every key it held, when the
// descriptor closes.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "os/uinput_report_decoder.h"
#include "os/unique_fd.h"
#include "softkeys/pass_through_sink.h"
#include "softkeys/virtual_input_sink.h"

inline constexpr const char* kUinputPath = "/dev/uinput";
// The device's identity, which the key filter also uses to leave it alone.
inline constexpr const char* kVirtualDeviceName = "Brimlow virtual input";
inline constexpr int kVirtualDeviceVendor = 0xDEED;
inline constexpr int kVirtualDeviceProduct = 0xFEED;

class UinputDevice final : public VirtualInputSink, public PassThroughSink {
public:
    // The program-wide device, shared by the virtual input device and the key filter.
    static std::shared_ptr<UinputDevice> Shared();

    explicit UinputDevice(std::string path = kUinputPath);
    ~UinputDevice() override;
    UinputDevice(const UinputDevice&) = delete;
    UinputDevice& operator=(const UinputDevice&) = delete;

    // Whether `path` can be opened for writing, without making a device.
    static bool CanOpen(const std::string& path = kUinputPath);

    // --- VirtualInputSink ---
    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    bool Write(VirtualReport report) override;

    // --- PassThroughSink ---
    bool Forward(std::span<const InputEvent> events) override;
    int LightsFd() const override;
    void TakeLightChanges(std::vector<InputEvent>& events) override;

private:
    bool OpenLocked();
    void CloseLocked();
    bool WriteEventsLocked(std::span<const InputEvent> events);

    mutable std::mutex lock_;
    const std::string path_;
    UniqueFd fd_;
    UinputReportDecoder decoder_;
    std::vector<InputEvent> scratch_;
};
