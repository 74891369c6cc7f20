/*
 * Builds the first report family's key table from key assignments and cuts it into output reports.
 * BuildKeyTable fills a zeroed array, two bytes per position index taken from the position map,
 * and uses the slot map of the latest macro download for macro and shortcut keys. KeyTableReports
 * hands the whole array to the shared chunker.
 */
#include "device/protocol/first_family_key_table.h"

#include "device/protocol/table_chunks.h"

namespace {

constexpr std::uint8_t kKeyEntry = 0x20;
constexpr std::uint8_t kMacroEntry = 0x40;
// The last of the four reports carries 40 bytes, so 3·60 + 40 = 220 table bytes go out: the 110
// positions of two bytes each.
constexpr int kLastKeyTableChunk = 40;

}  // namespace

KeyTableBytes BuildKeyTable(std::span<const KeyAssignment> assignments,
                            const KeyPositionMap& positions, const MacroSlotMap& slots) {
    KeyTableBytes table{};
    for (const KeyAssignment& assignment : assignments) {
        const int position = positions.PositionOf(assignment.key_code);
        // An unknown key code gives a negative index and is dropped, and an index of 180 or more
        // would fall outside the array.
        if (position < 0 || static_cast<size_t>(position) >= kKeyTablePositions) {
            continue;
        }
        std::uint8_t* entry = &table[2 * static_cast<size_t>(position)];
        switch (assignment.macro_type) {
            case kKeyFunctionType:
                entry[0] = static_cast<std::uint8_t>(assignment.macro_value);
                entry[1] = kKeyEntry;
                break;
            case kDisabledFunctionType:
                entry[0] = 0;
                entry[1] = kKeyEntry;
                break;
            case kMacroFunctionType:
            case kShortcutFunctionType:
                // A macro or shortcut key that is missing from the slot map, as after a failed
                // download, keeps 00 00 and so has no function.
                if (const auto slot = slots.find(assignment.key_code); slot != slots.end()) {
                    entry[0] = static_cast<std::uint8_t>(slot->second);
                    entry[1] = kMacroEntry;
                }
                break;
            default:
                break;
        }
    }
    return table;
}

std::array<OutputReportBytes, kKeyTableReports> KeyTableReports(const KeyTableBytes& table) {
    return TableChunkReports<kKeyTableReports>(kSetKeyTableCommand, table, kLastKeyTableChunk);
}
