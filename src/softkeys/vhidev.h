// The virtual input device through which the key functions carried out on the computer type:
// the state of its four input reports, and each change written as one 64-byte report 5 to the
// device (on Linux a uinput device that turns the reports into key, button and media events).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "device/hid/sleeper.h"
#include "keys/injected_input.h"
#include "softkeys/virtual_input_sink.h"

// Sub-report ids and their data sizes.
inline constexpr std::uint8_t kKeyboardSubReport = 1;
inline constexpr std::uint8_t kMouseSubReport = 2;
inline constexpr std::uint8_t kConsumerSubReport = 3;
inline constexpr std::uint8_t kFourthSubReport = 4;
inline constexpr std::size_t kKeyboardReportSize = 33;
inline constexpr std::size_t kMouseReportSize = 4;
inline constexpr std::size_t kConsumerReportSize = 2;
inline constexpr std::size_t kFourthReportSize = 2;

// The pause between the steps of a Windows function's key sequence.
inline constexpr std::chrono::milliseconds kShortcutStepWait{10};

class VHidev {
public:
    // The program-wide device, writing to the uinput device; made on first use and kept until
    // the process ends.
    static VHidev& Instance();

    VHidev(std::shared_ptr<VirtualInputSink> sink, std::shared_ptr<Sleeper> sleeper);
    VHidev(const VHidev&) = delete;
    VHidev& operator=(const VHidev&) = delete;

    // Makes sure the device exists. It is made once and made again only after a write failed,
    // so keys held through it stay held between events.
    bool Open();
    // Removes the device (the system releases what it held).
    void Close();

    // Writes `length` bytes (at most 62) of sub-report `subReportId` as one report 5. False
    // when the device refused it; it is then made anew on the next Open.
    bool Write(const std::uint8_t* data, std::size_t length, std::uint8_t subReportId);

    // Zeroes all four reports and writes each once.
    void ReleaseAll();
    // Page 7: sets or clears the key's bit (code modulo 256); page 5: the button bit (codes
    // below 8; others write the report unchanged); page 12: the usage, or 0 when released.
    // Other pages do nothing. The change and its write are one step under the write lock, so
    // two threads injecting at once never lose a change.
    void InjectKey(InputPage page, int code, bool pressed);
    void Inject(const InjectedInput& input) { InjectKey(input.page, input.code, input.pressed); }
    // A media code (232 to 249) as its consumer usage when pressed, 0 when released; other
    // codes do nothing.
    void InjectConsumer(int keyCode, bool pressed);
    // Plays Windows function `number` (1 to 15) as keyboard reports, 10 ms between the steps,
    // then releases everything.
    void PlayShortcut(int number);

    // The current keyboard report (33 bytes: a bitmap of key codes).
    std::array<std::uint8_t, kKeyboardReportSize> KeyboardState() const;

private:
    bool WriteLocked(const std::uint8_t* data, std::size_t length, std::uint8_t subReportId);
    void SetKeyBitLocked(int code, bool pressed);

    mutable std::mutex writeLock_;
    std::shared_ptr<VirtualInputSink> sink_;
    std::shared_ptr<Sleeper> sleeper_;
    std::array<std::uint8_t, kKeyboardReportSize> keyboard_{};
    std::array<std::uint8_t, kMouseReportSize> mouse_{};
    std::array<std::uint8_t, kConsumerReportSize> consumer_{};
    std::array<std::uint8_t, kFourthReportSize> fourth_{};
};
