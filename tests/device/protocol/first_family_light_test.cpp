// The first family's light reports: mode, parameters, per-key colours, streamed frames, the
// custom light slot and the factory reset.
#include "device/protocol/first_family_light.h"

#include <gtest/gtest.h>

#include "device/report_bytes_matchers.h"

using ByteList = std::vector<std::uint8_t>;

namespace {

// Every field is set to a distinct value, so a report byte can be traced back to the one field it
// came from. The colour 0x11, 0x22, 0x33 shows up in the parameters report in that byte order.
LightModeRecord Record() {
    LightModeRecord record;
    record.mode = 4;
    record.brightness = 3;
    record.speed = 2;
    record.direction = 1;
    record.colorful = 0;
    record.color_value = static_cast<int>(RGB(0x11, 0x22, 0x33));
    return record;
}

TEST(FirstFamilyLightTest, ModeAndParameters) {
    // The mode report puts the mode number in byte 3, after report id 0 in byte 0 and command 0x88
    // in byte 1.
    EXPECT_EQ(Bytes(LightModeReport(7), 0, 5), (ByteList{0, 0x88, 0x00, 7, 0}));

    struct Case {
        int direction, colorful, speed;
        std::uint8_t params;
    };
    // The expected parameter byte packs direction into bits 4–5, colorful into bit 6 and speed
    // into bits 0–3. For {3, 1, 15}: 0x30 | 0x40 | 0x0F = 0x7F. {5, 0, 17} shows values too wide
    // for their fields cut down, 5 → 1 and 17 → 1, giving 0x11.
    const Case cases[] = {
        {1, 0, 2, 0x12}, {0, 1, 4, 0x44}, {3, 1, 15, 0x7F}, {5, 0, 17, 0x11}, {2, 0, 0, 0x20}};
    for (const Case& c : cases) {
        LightModeRecord record = Record();
        record.direction = c.direction;
        record.colorful = c.colorful;
        record.speed = c.speed;
        const OutputReportBytes report = LightParamsReport(record);
        // After the parameter byte come the three colour bytes and then Record's brightness of 3.
        EXPECT_EQ(Bytes(report, 0, 9), (ByteList{0, 0x89, 0, c.params, 0x11, 0x22, 0x33, 3, 0}))
            << c.direction << " " << c.colorful << " " << c.speed;
    }
}

TEST(FirstFamilyLightTest, KeyColoursAtTheirPositionsInEightReports) {
    const KeyPositionMap positions{{4, 0}, {5, 109}, {6, 149}, {7, 150}};
    const std::vector<KeyColour> colours = {{0, 1, 128, 4, static_cast<int>(RGB(1, 2, 3))},
                                            {0, 1, 128, 5, static_cast<int>(RGB(4, 5, 6))},
                                            {0, 1, 128, 6, static_cast<int>(RGB(7, 8, 9))},
                                            {0, 1, 128, 7, static_cast<int>(RGB(9, 9, 9))}};
    const KeyColourTable table = BuildKeyColourTable(colours, positions);
    // Each position takes four bytes, the colour followed by 0xFF. Position 109 starts at 109 · 4
    // = 436 and position 149 at 596.
    EXPECT_EQ(Bytes(table, 0, 4), (ByteList{1, 2, 3, 0xFF}));
    EXPECT_EQ(Bytes(table, 436, 440), (ByteList{4, 5, 6, 0xFF}));
    // Index 149 has room but is never sent; 150 has none and is skipped.
    EXPECT_EQ(Bytes(table, 596, 600), (ByteList{7, 8, 9, 0xFF}));
    // Between the filled positions the table stays zero, so only keys in the map write anything.
    EXPECT_TRUE(AllZero(std::span(table).subspan(4, 432)));
    EXPECT_TRUE(AllZero(std::span(table).subspan(440, 156)));

    // Reports carry 60 bytes each from the table's start. Seven full reports and a last one of 20
    // cover 7 · 60 + 20 = 440 bytes, which ends just past position 109's entry at 436–439.
    const auto reports = KeyColourReports(table);
    for (size_t i = 0; i < reports.size(); ++i) {
        const int offset = static_cast<int>(60 * i);
        // The header holds command 0x8B, the byte count and the table offset as a low-byte-first
        // pair. The last report's offset of 420 appears as 0xA4, 0x01.
        EXPECT_EQ(Bytes(reports[i], 0, 5),
                  (ByteList{0, 0x8B, static_cast<std::uint8_t>(i == 7 ? 20 : 60),
                            static_cast<std::uint8_t>(offset & 0xFF),
                            static_cast<std::uint8_t>(offset >> 8)}));
        EXPECT_EQ(Bytes(reports[i], 5, 65), Bytes(table, offset, offset + 60));
    }
}

TEST(FirstFamilyLightTest, StreamedFramesAtTheirPositionsInSixReports) {
    EXPECT_EQ(Bytes(StartStreamingReport(), 0, 5), (ByteList{0, 0xF0, 0xF4, 0x01, 0}));

    const KeyPositionMap positions{{4, 1}, {5, 109}, {6, 199}, {7, 200}};
    const std::vector<KeyLight> colours = {
        {4, RGB(10, 20, 30)}, {5, RGB(40, 50, 60)}, {6, RGB(1, 1, 1)}, {7, RGB(2, 2, 2)}};
    const StreamFrameTable frame = BuildStreamFrame(colours, positions);
    // Here each position takes three bytes with no trailing byte: position 1 starts at 3, 109 at
    // 327 and 199 at 597.
    EXPECT_EQ(Bytes(frame, 3, 6), (ByteList{10, 20, 30}));
    EXPECT_EQ(Bytes(frame, 327, 330), (ByteList{40, 50, 60}));
    EXPECT_EQ(Bytes(frame, 597, 600), (ByteList{1, 1, 1}));

    // Five full reports and a last one of 30 send 5 · 60 + 30 = 330 bytes. Position 109 (327–329)
    // is the last one streamed; 199 sits in the frame but is not sent.
    const auto reports = StreamFrameReports(frame);
    for (size_t i = 0; i < reports.size(); ++i) {
        const int offset = static_cast<int>(60 * i);
        // The header has the same layout as the key colour reports, under command 0xF1.
        EXPECT_EQ(Bytes(reports[i], 0, 5),
                  (ByteList{0, 0xF1, static_cast<std::uint8_t>(i == 5 ? 30 : 60),
                            static_cast<std::uint8_t>(offset & 0xFF),
                            static_cast<std::uint8_t>(offset >> 8)}));
        EXPECT_EQ(Bytes(reports[i], 5, 65), Bytes(frame, offset, offset + 60));
    }
}

TEST(FirstFamilyLightTest, CustomSlotAndFactoryReset) {
    LightModeRecord record = Record();
    // Bit 0x100 of config_func decides byte 7: with the bit set, the slot number 2 lands there;
    // without it, byte 7 is 0.
    record.config_func = 0x100 | 0x001;
    // The record's mode 4 comes out as 3 in byte 3, and byte 0 is 0x07 rather than the 0 that
    // heads this family's other reports.
    EXPECT_EQ(Bytes(LightEffectSlotReport(record, 2), 0, 8),
              (ByteList{0x07, 0xFF, 0xFF, 3, 3, 2, 0, 2}));
    record.config_func = 0x001;
    EXPECT_EQ(LightEffectSlotReport(record, 2)[7], 0);

    const OutputReportBytes reset = FirstFamilyFactoryResetReport();
    EXPECT_EQ(Bytes(reset, 0, 5), (ByteList{0, 0xFF, 0xFE, 0xAA, 0xFF}));
    // Everything after the five command bytes must be zero.
    EXPECT_TRUE(AllZero(std::span(reset).subspan(5)));
}

}  // namespace
