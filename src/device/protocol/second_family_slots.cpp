/*
 * Encodes the second family's key slots. A macro slot's contents go into a 512-byte block: a
 * header, then a usage byte and a timing byte per event. MacroSlotReports cuts that block into 28
 * feature reports, while each function slot is a single feature report. SecondFamilyTimingByte
 * gives every event its delay and its press or release bit.
 */
#include "device/protocol/second_family_slots.h"

#include <algorithm>

#include "device/protocol/fixed_shortcut.h"
#include "device/protocol/key_code_tables.h"

namespace {

constexpr std::uint8_t kReleaseFlag = 0x80;
constexpr size_t kSlotBlockHeader = 4;
constexpr size_t kSlotReportData = 6;

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

MacroSlotBlock SlotBlockHeader(int slot, int keyCode, int repeat) {
    MacroSlotBlock block{};
    // Byte 0 is always 1; a zero key code and zero repeat count make the freeing block.
    block[0] = 1;
    block[1] = Byte(slot);
    block[2] = Byte(keyCode);
    block[3] = Byte(repeat);
    return block;
}

}  // namespace

std::uint8_t SecondFamilyTimingByte(int delayMs, bool release) {
    // Capping at 31000 ms keeps every count within 5 bits, as each band's top divides to 31.
    // Examples: a 250 ms press gives count 25 (0x19), or 0x99 released; 1000 ms gives range 1,
    // count 20, 0x34; 5000 ms gives range 3, count 5, 0x65.
    const int d = std::min(delayMs, kMaxSecondFamilyDelayMs);
    int range = 0;
    int count = 0;
    if (d < 0) {
        count = 0;
    } else if (d <= 10) {
        count = 1;
    } else if (d <= 310) {
        count = d / 10;
    } else if (d <= 1550) {
        range = 1;
        count = d / 50;
    } else if (d <= 3100) {
        range = 1;
        count = d / 100;
    } else {
        range = 3;
        count = d / 1000;
    }
    const int timing = (release ? kReleaseFlag : 0) | (range << 5) | (count & 0x1F);
    // A byte of 0, reached only by a negative delay on a press, becomes 1.
    return static_cast<std::uint8_t>(timing == 0 ? 1 : timing);
}

MacroSlotBlock FreeMacroSlotBlock(int slot) {
    return SlotBlockHeader(slot, 0, 0);
}

MacroSlotBlock ShortcutMacroSlotBlock(int slot, int keyCode, int shortcut) {
    MacroSlotBlock block = SlotBlockHeader(slot, keyCode, 1);
    size_t at = kSlotBlockHeader;
    for (const ShortcutKeyEvent& event : FixedShortcutEvents(shortcut)) {
        // Each shortcut event takes two bytes: its usage, then a 10 ms timing byte with the
        // release bit set when the event is not a press.
        block[at++] = event.usage;
        block[at++] = SecondFamilyTimingByte(kSecondFamilyShortcutDelayMs, !event.press);
    }
    return block;
}

MacroSlotBlock RecordedMacroSlotBlock(int slot, int keyCode, const MacroRecord& macro,
                                      std::span<const MacroEvent> events,
                                      const XkbKeyboardLayout* layout) {
    MacroSlotBlock block = SlotBlockHeader(slot, keyCode, macro.play_times);
    size_t at = kSlotBlockHeader;
    for (const MacroEvent& event : events) {
        if (event.type != kMacroKeyPress && event.type != kMacroKeyRelease) {
            continue;
        }
        if (at + 2 > block.size()) {
            break;
        }
        // The key code comes from the event's virtual key through the given layout, and the timing
        // byte's release bit marks a release.
        block[at++] = Byte(VirtualKeyToKeyCodeForLayout(event.value, layout));
        block[at++] = SecondFamilyTimingByte(event.delay_time, event.type == kMacroKeyRelease);
    }
    return block;
}

std::array<FeatureReportBytes, kMacroSlotReports> MacroSlotReports(const MacroSlotBlock& block) {
    std::array<FeatureReportBytes, kMacroSlotReports> reports{};
    for (size_t k = 0; k < reports.size(); ++k) {
        reports[k][0] = kFeatureReportId;
        reports[k][1] = k == 0 ? 0xF1 : 0x00;
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(kSlotReportData * k),
                    kSlotReportData, reports[k].begin() + 2);
    }
    return reports;
}

std::optional<FeatureReportBytes> FunctionSlotReport(int slot, const KeyAssignment* assignment) {
    // Starts as the freeing report (key code and usage 0), which is returned when there is no
    // assignment or its value is 0 or below. Example: slot 3 remapping key 0x04 to usage 0x05
    // gives 07 FA 01 03 04 01 05 01.
    FeatureReportBytes report{kFeatureReportId, 0xFA, 0x01, Byte(slot), 0x00, 0x01, 0x00, 0x01};
    if (assignment == nullptr || assignment->macro_value <= 0) {
        return report;
    }
    switch (assignment->macro_type) {
        case 0:
        case kMacroFunctionType:
        case kShortcutFunctionType:
            return std::nullopt;
        case kKeyFunctionType:
        case kDisabledFunctionType:
            report[4] = Byte(assignment->key_code);
            report[6] = Byte(assignment->macro_value);
            return report;
        default:
            // Functions the PC carries out need the key's own code from the keyboard.
            return report;
    }
}
