/*
 * Turns light records, key colours and streamed frames into first-family output reports and a
 * feature report. The two colour tables share one filler that takes a stride of 4 or 3 bytes and a
 * lambda that picks each record's colour. The chunker then cuts the whole table into fixed
 * reports. Single reports such as mode, parameters, streaming start and reset are built directly
 * as byte lists, with byte 0 left zero.
 */
#include "device/protocol/first_family_light.h"

#include "device/protocol/table_chunks.h"

namespace {

constexpr std::uint8_t kSetLightModeCommand = 0x88;
constexpr std::uint8_t kSetLightParamsCommand = 0x89;
constexpr std::uint8_t kSetKeyColoursCommand = 0x8B;
constexpr std::uint8_t kStreamFrameCommand = 0xF1;
// The last chunk lengths make the bytes on the wire 7·60 + 20 = 440 for colours (110 keys × 4) and
// 5·60 + 30 = 330 for frames (110 keys × 3).
constexpr int kLastKeyColourChunk = 20;
constexpr int kLastStreamFrameChunk = 30;

// Keeps only the low 8 bits, so 300 becomes 44 rather than being clamped.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Writes R, G, B (and an opaque FF when the table has 4 bytes per key) at each key's index.
template <size_t Stride, typename Table, typename Record, typename ColourOf>
void FillColours(Table& table, std::span<const Record> records, const KeyPositionMap& positions,
                 ColourOf colourOf) {
    // For a 600-byte table this gives 150 positions at stride 4 and 200 at stride 3.
    constexpr size_t kPositions = std::tuple_size_v<Table> / Stride;
    for (const Record& record : records) {
        const int position = positions.PositionOf(record.key_code);
        if (position < 0 || static_cast<size_t>(position) >= kPositions) {
            continue;
        }
        const COLORREF colour = colourOf(record);
        std::uint8_t* entry = &table[Stride * static_cast<size_t>(position)];
        entry[0] = Byte(GetRValue(colour));
        entry[1] = Byte(GetGValue(colour));
        entry[2] = Byte(GetBValue(colour));
        if constexpr (Stride == 4) {
            entry[3] = 0xFF;
        }
    }
}

}  // namespace

OutputReportBytes LightModeReport(int mode) {
    return {0, kSetLightModeCommand, 0, Byte(mode)};
}

OutputReportBytes LightParamsReport(const LightModeRecord& record) {
    const COLORREF colour = static_cast<COLORREF>(record.color_value);
    // Masking wraps out-of-range values instead of clamping them. Direction 2 with a colourful
    // record and speed 5 gives 0x20 | 0x40 | 5 = 0x65. Direction 5 becomes 1 (0x10), and speed 18
    // becomes 2.
    const int params =
        ((record.direction & 3) << 4) | (record.colorful ? 0x40 : 0) | (record.speed & 0x0F);
    return {0,
            kSetLightParamsCommand,
            0,
            Byte(params),
            Byte(GetRValue(colour)),
            Byte(GetGValue(colour)),
            Byte(GetBValue(colour)),
            Byte(record.brightness)};
}

KeyColourTable BuildKeyColourTable(std::span<const KeyColour> colours,
                                   const KeyPositionMap& positions) {
    KeyColourTable table{};
    FillColours<4>(table, colours, positions,
                   [](const KeyColour& record) { return static_cast<COLORREF>(record.key_rgb); });
    return table;
}

std::array<OutputReportBytes, kKeyColourReports> KeyColourReports(const KeyColourTable& table) {
    return TableChunkReports<kKeyColourReports>(kSetKeyColoursCommand, table, kLastKeyColourChunk);
}

OutputReportBytes StartStreamingReport() {
    return {0, 0xF0, 0xF4, 0x01};
}

StreamFrameTable BuildStreamFrame(std::span<const KeyLight> colours,
                                  const KeyPositionMap& positions) {
    StreamFrameTable frame{};
    FillColours<3>(frame, colours, positions, [](const KeyLight& key) { return key.colour; });
    return frame;
}

std::array<OutputReportBytes, kStreamFrameReports> StreamFrameReports(
    const StreamFrameTable& frame) {
    return TableChunkReports<kStreamFrameReports>(kStreamFrameCommand, frame,
                                                  kLastStreamFrameChunk);
}

OutputReportBytes FirstFamilyFactoryResetReport() {
    return {0, 0xFF, 0xFE, 0xAA, 0xFF};
}

FeatureReportBytes LightEffectSlotReport(const LightModeRecord& record, int slotSelection) {
    // The caller's slot is used only when the record's config_func has the per-key bit 0x100. Mode
    // 1 goes out as 0 because the mode is sent less one.
    const int slot = (record.config_func & kPerKeyLightFeature) != 0 ? slotSelection : 0;
    return {kFeatureReportId,   0xFF, 0xFF,      Byte(record.mode - 1), Byte(record.brightness),
            Byte(record.speed), 0,    Byte(slot)};
}
