/*
 * Keeps the last state of the keyboard, mouse, consumer and fourth reports and writes a whole
 * report whenever one changes, as one buffer holding the report id, the sub-report id and then the
 * data. Each change of state happens together with its write under writeLock_, so injections from
 * different threads interleave only between whole writes. A refused write closes the sink, and
 * later writes fail until Open makes the device again.
 */
#include "softkeys/vhidev.h"

#include <algorithm>

#include "device/hid/real_sleeper.h"
#include "device/protocol/fixed_shortcut.h"
#include "keys/key_functions.h"
#include "os/uinput_device.h"

VHidev& VHidev::Instance() {
    // A function-local static, so it is made once even when several threads ask for it first.
    static VHidev device(UinputDevice::Shared(), RealSleeper::Shared());
    return device;
}

VHidev::VHidev(std::shared_ptr<VirtualInputSink> sink, std::shared_ptr<Sleeper> sleeper)
    : sink_(std::move(sink)), sleeper_(std::move(sleeper)) {}

bool VHidev::Open() {
    std::lock_guard guard(writeLock_);
    return sink_->Open();
}

void VHidev::Close() {
    std::lock_guard guard(writeLock_);
    sink_->Close();
}

bool VHidev::Write(const std::uint8_t* data, std::size_t length, std::uint8_t subReportId) {
    std::lock_guard guard(writeLock_);
    return WriteLocked(data, length, subReportId);
}

bool VHidev::WriteLocked(const std::uint8_t* data, std::size_t length, std::uint8_t subReportId) {
    // The buffer starts zeroed and the data is cut to fit after the two id bytes, so the unused
    // rest stays zero; a closed sink gets nothing and the answer is false.
    std::array<std::uint8_t, kVirtualReportSize> report{};
    report[0] = kVirtualReportId;
    report[1] = subReportId;
    if (data != nullptr) {
        std::copy_n(data, std::min(length, report.size() - 2), report.begin() + 2);
    }
    if (!sink_->IsOpen()) {
        return false;
    }
    if (!sink_->Write(report)) {
        // A device that refuses reports is made anew by the next Open.
        sink_->Close();
        return false;
    }
    return true;
}

void VHidev::ReleaseAll() {
    std::lock_guard guard(writeLock_);
    keyboard_.fill(0);
    mouse_.fill(0);
    consumer_.fill(0);
    fourth_.fill(0);
    WriteLocked(keyboard_.data(), keyboard_.size(), kKeyboardSubReport);
    WriteLocked(mouse_.data(), mouse_.size(), kMouseSubReport);
    WriteLocked(consumer_.data(), consumer_.size(), kConsumerSubReport);
    WriteLocked(fourth_.data(), fourth_.size(), kFourthSubReport);
}

void VHidev::SetKeyBitLocked(int code, bool pressed) {
    // Only the low byte counts: byte key / 8, bit key % 8. Code 25 sets mask 0x02 in byte 3, and
    // so does 281.
    const int key = code & 0xFF;
    const auto bit = static_cast<std::uint8_t>(1u << (key % 8));
    if (pressed) {
        keyboard_[key / 8] |= bit;
    } else {
        keyboard_[key / 8] &= static_cast<std::uint8_t>(~bit);
    }
}

void VHidev::InjectKey(InputPage page, int code, bool pressed) {
    std::lock_guard guard(writeLock_);
    switch (page) {
        case InputPage::kKeyboard:
            SetKeyBitLocked(code, pressed);
            WriteLocked(keyboard_.data(), keyboard_.size(), kKeyboardSubReport);
            return;
        case InputPage::kMouse:
            if (code >= 0 && code < 8) {
                const auto bit = static_cast<std::uint8_t>(1u << code);
                mouse_[0] = pressed ? (mouse_[0] | bit) : (mouse_[0] & ~bit);
            }
            WriteLocked(mouse_.data(), mouse_.size(), kMouseSubReport);
            return;
        case InputPage::kConsumer: {
            // Only one usage is held: a press replaces whatever was there, and any release writes
            // 0 even if another usage went down meanwhile; usage 0x1234 goes out as bytes 0x34,
            // 0x12.
            const int usage = pressed ? code : 0;
            consumer_[0] = static_cast<std::uint8_t>(usage & 0xFF);
            consumer_[1] = static_cast<std::uint8_t>((usage >> 8) & 0xFF);
            WriteLocked(consumer_.data(), consumer_.size(), kConsumerSubReport);
            return;
        }
        default:
            return;
    }
}

void VHidev::InjectConsumer(int keyCode, bool pressed) {
    if (const MediaFunction* media = FindMediaFunction(keyCode)) {
        InjectKey(InputPage::kConsumer, media->consumerUsage, pressed);
    }
}

void VHidev::PlayShortcut(int number) {
    const auto events = FixedShortcutEvents(number);
    // The lock is taken per step and dropped during the pause, so other injections can come
    // between steps; the closing ReleaseAll clears every report, not just the keys this sequence
    // pressed.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) {
            sleeper_->Sleep(kShortcutStepWait);
        }
        std::lock_guard guard(writeLock_);
        SetKeyBitLocked(events[i].usage, events[i].press);
        WriteLocked(keyboard_.data(), keyboard_.size(), kKeyboardSubReport);
    }
    ReleaseAll();
}

std::array<std::uint8_t, kKeyboardReportSize> VHidev::KeyboardState() const {
    std::lock_guard guard(writeLock_);
    return keyboard_;
}
