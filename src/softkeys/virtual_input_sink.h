// Where the virtual input device's reports go: on Linux a uinput device (os/uinput_device.h),
// in tests a fake that keeps them.
#pragma once

#include <cstdint>
#include <span>

// Report 5 as the virtual device takes it: byte 0 = 5, byte 1 = the sub-report id (1 keyboard,
// 2 mouse, 3 consumer control, 4 unused), then the sub-report's data, the rest zero.
inline constexpr std::size_t kVirtualReportSize = 64;
inline constexpr std::uint8_t kVirtualReportId = 5;
using VirtualReport = std::span<const std::uint8_t, kVirtualReportSize>;

class VirtualInputSink {
public:
    virtual ~VirtualInputSink() = default;

    // Makes sure the device exists: creates it unless it does. True when it exists.
    virtual bool Open() = 0;
    // Removes the device; the next Open creates it again.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Turns one report into input. False when the device refused it.
    virtual bool Write(VirtualReport report) = 0;
};
