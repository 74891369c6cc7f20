/*
 * Encodes macros and fixed shortcuts for the keyboard's macro slots. EncodeMacroForKeyboard
 * shortens a macro to at most 255 events and packs its key events into a block behind a repeat
 * byte and a count byte. MacroChunkReports then splits that block into 59-byte pieces, each
 * carrying its offset and slot. ShortcutDownloadReport instead fits a whole fixed shortcut into
 * one report. Every event, of either kind, goes through EncodeFirstFamilyEvent.
 */
#include "device/protocol/first_family_macro.h"

#include <algorithm>

#include "device/protocol/fixed_shortcut.h"
#include "device/protocol/key_code_tables.h"

namespace {

constexpr int kMaxDelay = 0x7FFF;
constexpr int kMaxRepeat = 255;
constexpr size_t kEventSize = 3;
constexpr size_t kBlockHeader = 2;
constexpr size_t kChunkDataOffset = 6;
constexpr int kUnknownShortcutEvents = 4;

bool IsKeyEvent(const MacroEvent& event) {
    return event.type == kMacroKeyPress || event.type == kMacroKeyRelease;
}

// How many of the events go into the block. The count byte says at most 255, so a longer macro
// is cut; the cut goes back to the last point where no key is held, so that the keyboard is not
// left with a key down (unless no such point exists).
size_t EventsTaken(std::span<const MacroEvent> events) {
    // The effective limit is 255, the smaller of the two caps. A macro of 255 events or fewer is
    // taken whole.
    const size_t limit = std::min<size_t>(
        {events.size(), kMacroBlockEventLimit, static_cast<size_t>(kMacroBlockCountLimit)});
    if (limit == events.size()) {
        return limit;
    }
    std::vector<int> held;
    size_t lastFree = 0;
    for (size_t i = 0; i < limit; ++i) {
        const MacroEvent& event = events[i];
        if (event.type == kMacroKeyPress) {
            held.push_back(event.value);
        } else if (event.type == kMacroKeyRelease) {
            const auto found = std::find(held.begin(), held.end(), event.value);
            if (found != held.end()) {
                held.erase(found);
            }
        }
        if (held.empty()) {
            // Any event after which no key is held, including a non-key event, moves the cut
            // point. For example, with keys free after event 250 and a press at 251 that stays
            // held through 255, the cut falls at 251. If a key is held through all 255 events, the
            // cut is at 255 itself.
            lastFree = i + 1;
        }
    }
    return lastFree > 0 ? lastFree : limit;
}

}  // namespace

std::array<std::uint8_t, 3> EncodeFirstFamilyEvent(std::uint8_t usage, int delayMs, bool press) {
    // A delay of 300 ms (0x012C) on a press gives usage, 0x2C, 0x81. Negative delays become 0 and
    // delays over 32767 become 32767, so they fit 15 bits under the press flag.
    const int delay = std::clamp(delayMs, 0, kMaxDelay);
    return {usage, static_cast<std::uint8_t>(delay & 0xFF),
            static_cast<std::uint8_t>(((delay >> 8) & 0x7F) | (press ? 0x80 : 0x00))};
}

MacroDownloadBlock EncodeMacroForKeyboard(int playTimes, std::span<const MacroEvent> events) {
    MacroDownloadBlock block;
    const std::span<const MacroEvent> taken = events.first(EventsTaken(events));
    // A play count of 0 is sent as 1, and 300 as 255. Since at most 255 events are taken, the
    // block uses at most 2 + 765 bytes of its 1200.
    block.bytes[0] = static_cast<std::uint8_t>(std::clamp(playTimes, 1, kMaxRepeat));
    block.bytes[1] = static_cast<std::uint8_t>(taken.size());
    size_t at = kBlockHeader;
    for (const MacroEvent& event : taken) {
        if (!IsKeyEvent(event)) {
            continue;
        }
        const auto bytes =
            EncodeFirstFamilyEvent(static_cast<std::uint8_t>(VirtualKeyToKeyCode(event.value)),
                                   event.delay_time, event.type == kMacroKeyPress);
        std::copy(bytes.begin(), bytes.end(), block.bytes.begin() + at);
        at += kEventSize;
    }
    // Every taken event counts here, whatever its type, plus one more event's worth: ten events
    // declare 33.
    block.length = static_cast<int>(kEventSize * (taken.size() + 1));
    return block;
}

std::vector<OutputReportBytes> MacroChunkReports(const MacroDownloadBlock& block,
                                                 std::uint8_t slot) {
    const int length = std::clamp(block.length, 0, static_cast<int>(kMacroBlockSize));
    // A length of 200 gives last = 3, so there are four chunks at offsets 0, 59, 118 and 177. The
    // first three say 59, and the last says 200 − 177 = 23.
    const int last = length / kMacroChunkSize;
    std::vector<OutputReportBytes> reports;
    reports.reserve(static_cast<size_t>(last) + 1);
    for (int k = 0; k <= last; ++k) {
        const int offset = kMacroChunkSize * k;
        OutputReportBytes report{};
        report[1] = kSetMacroCommand;
        report[2] = static_cast<std::uint8_t>(k < last ? kMacroChunkSize : length - offset);
        report[3] = static_cast<std::uint8_t>(offset & 0xFF);
        report[4] = static_cast<std::uint8_t>((offset >> 8) & 0xFF);
        report[5] = slot;
        // The last chunk of a full block would reach past its end; that part stays zero.
        const size_t count =
            std::min<size_t>(kMacroChunkSize, kMacroBlockSize - static_cast<size_t>(offset));
        std::copy_n(block.bytes.begin() + offset, count, report.begin() + kChunkDataOffset);
        reports.push_back(report);
    }
    return reports;
}

OutputReportBytes ShortcutDownloadReport(int shortcut, std::uint8_t slot) {
    const std::span<const ShortcutKeyEvent> events = FixedShortcutEvents(shortcut);
    // A shortcut number outside the table still declares four events. No event bytes are written
    // for it, so they stay zero.
    const int count = events.empty() ? kUnknownShortcutEvents : static_cast<int>(events.size());
    OutputReportBytes report{};
    report[1] = kSetMacroCommand;
    report[2] = static_cast<std::uint8_t>(kEventSize * count);
    report[5] = slot;
    // Bytes 6 and 7 repeat the block header layout, a play count of 1 and the event count, so the
    // report is one chunk at offset 0. A chord declares 12 bytes and a window-menu sequence 18.
    report[6] = 1;
    report[7] = static_cast<std::uint8_t>(count);
    size_t at = 8;
    for (const ShortcutKeyEvent& event : events) {
        const auto bytes = EncodeFirstFamilyEvent(event.usage, kShortcutEventDelayMs, event.press);
        std::copy(bytes.begin(), bytes.end(), report.begin() + at);
        at += kEventSize;
    }
    return report;
}
