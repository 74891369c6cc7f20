/*
 * Compares each report with the last one of its kind, kept apart for keyboard, mouse and consumer
 * reports, and appends one key event for each bit or usage that changed, then one SYN_REPORT.
 * Reports with another id are ignored and leave the state untouched.
 */
#include "os/uinput_report_decoder.h"

#include <linux/input-event-codes.h>

#include "os/linux_key_codes.h"
#include "softkeys/vhidev.h"

namespace {

void AddKey(std::vector<InputEvent>& events, int key, bool down) {
    if (key != 0) {
        events.push_back({EV_KEY, static_cast<std::uint16_t>(key), down ? 1 : 0});
    }
}

}  // namespace

// Byte 0 is the report id and byte 1 the sub-report kind; the payload starts at byte 2.
void UinputReportDecoder::Decode(VirtualReport report, std::vector<InputEvent>& events) {
    if (report[0] != kVirtualReportId) {
        return;
    }
    const std::size_t first = events.size();
    const std::uint8_t* data = report.data() + 2;
    switch (report[1]) {
        case kKeyboardSubReport:
            for (std::size_t byte = 0; byte < keys_.size(); ++byte) {
                // Bit `bit` of payload byte `byte` is usage byte*8+bit. If byte 1 goes from 0 to
                // 0x04, usage 10 is pressed, and a later report that clears it releases usage 10.
                const std::uint8_t changed = keys_[byte] ^ data[byte];
                for (int bit = 0; changed != 0 && bit < 8; ++bit) {
                    if (changed & (1u << bit)) {
                        AddKey(events, LinuxKeyOfKeyboardUsage(static_cast<int>(byte * 8) + bit),
                               (data[byte] & (1u << bit)) != 0);
                    }
                }
                keys_[byte] = data[byte];
            }
            break;
        case kMouseSubReport: {
            const std::uint8_t changed = buttons_ ^ data[0];
            for (int bit = 0; changed != 0 && bit < 8; ++bit) {
                if (changed & (1u << bit)) {
                    AddKey(events, LinuxButtonOfMouseBit(bit), (data[0] & (1u << bit)) != 0);
                }
            }
            buttons_ = data[0];
            break;
        }
        case kConsumerSubReport: {
            // Little-endian: payload bytes 0x34, 0x12 give usage 0x1234. AddKey skips any usage
            // that maps to key 0, so only a side that has a key gets an event.
            const int usage = data[0] | (data[1] << 8);
            if (usage != consumerUsage_) {
                // One usage at a time: the one held goes up before the next goes down.
                AddKey(events, LinuxKeyOfConsumerUsage(consumerUsage_), false);
                AddKey(events, LinuxKeyOfConsumerUsage(usage), true);
                consumerUsage_ = usage;
            }
            break;
        }
        default:
            break;
    }
    // Only a report that produced events gets a SYN_REPORT, so an unchanged report appends
    // nothing.
    if (events.size() != first) {
        events.push_back({EV_SYN, SYN_REPORT, 0});
    }
}

void UinputReportDecoder::Reset() {
    keys_.fill(0);
    buttons_ = 0;
    consumerUsage_ = 0;
}
