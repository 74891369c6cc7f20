// The first family's macro blocks and their chunks, and the fixed shortcut downloads.
#include "device/protocol/first_family_macro.h"

#include <gtest/gtest.h>

#include "device/report_bytes_matchers.h"

using Bytes3 = std::vector<std::uint8_t>;

namespace {

// `count` key events: presses and releases of A (VK 65) 20 ms apart.
std::vector<MacroEvent> KeyEvents(int count) {
    // Even indices press and odd ones release. An even count therefore ends with every key up,
    // while a cut after an odd number of events would leave A down.
    std::vector<MacroEvent> events;
    for (int i = 0; i < count; ++i) {
        MacroEvent event;
        event.type = i % 2 == 0 ? kMacroKeyPress : kMacroKeyRelease;
        event.value = 65;
        event.delay_time = 20;
        event.record_index = i;
        events.push_back(event);
    }
    return events;
}

TEST(FirstFamilyMacroTest, EventsCarryUsageDelayAndPressBit) {
    // Each event takes three bytes: the usage, the delay's low byte, then the delay's high seven
    // bits with 0x80 set on a press. 300 = 0x012C gives 0x2C, 0x01 | 0x80 = 0x81; 31000 = 0x7918
    // gives 0x18, 0x79 | 0x80 = 0xF9.
    EXPECT_EQ(Bytes(EncodeFirstFamilyEvent(0x04, 300, true), 0, 3), (Bytes3{0x04, 0x2C, 0x81}));
    EXPECT_EQ(Bytes(EncodeFirstFamilyEvent(0x04, 50, false), 0, 3), (Bytes3{0x04, 0x32, 0x00}));
    EXPECT_EQ(Bytes(EncodeFirstFamilyEvent(0x2C, 31000, true), 0, 3), (Bytes3{0x2C, 0x18, 0xF9}));
    // Delays outside 15 bits are held to them rather than wrapped.
    EXPECT_EQ(Bytes(EncodeFirstFamilyEvent(0x04, 40000, true), 0, 3), (Bytes3{0x04, 0xFF, 0xFF}));
    // A delay below zero is held at 0, just as 40000 was held at 0x7FFF, whose high byte with the
    // press bit is 0xFF.
    EXPECT_EQ(Bytes(EncodeFirstFamilyEvent(0x04, -5, false), 0, 3), (Bytes3{0x04, 0x00, 0x00}));
}

TEST(FirstFamilyMacroTest, BlockHoldsRepeatCountEventCountAndKeyEvents) {
    std::vector<MacroEvent> events(2);
    // The aggregate order puts the type third and the VK value and delay last. VK 65 comes out as
    // usage 0x04.
    events[0] = {0, 0, kMacroKeyPress, 0, L"A", 65, 300};
    events[1] = {0, 0, kMacroKeyRelease, 1, L"A", 65, 50};
    const MacroDownloadBlock block = EncodeMacroForKeyboard(3, events);
    // Byte 0 is the repeat count and byte 1 the event count, followed by the events back to back.
    EXPECT_EQ(Bytes(block.bytes, 0, 8), (Bytes3{3, 2, 0x04, 0x2C, 0x81, 0x04, 0x32, 0x00}));
    // length is three times one more than the event count: 3 · (2 + 1) = 9, though only 8 bytes
    // are filled.
    EXPECT_EQ(block.length, 9);
    EXPECT_TRUE(AllZero(std::span(block.bytes).subspan(8)));
}

TEST(FirstFamilyMacroTest, RepeatCountIsHeldToOneByte) {
    // Each pair is a requested repeat count and the one sent. Anything below 1 becomes 1 and
    // anything above 255 becomes 255.
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {99, 99}, {255, 255}, {300, 255}};
    for (const auto& [playTimes, sent] : cases) {
        EXPECT_EQ(EncodeMacroForKeyboard(playTimes, KeyEvents(2)).bytes[0], sent) << playTimes;
    }
}

TEST(FirstFamilyMacroTest, EventsOfOtherTypesCountButTakeNoRoom) {
    std::vector<MacroEvent> events = KeyEvents(4);
    MacroEvent mouse;
    // Type 5 is neither a press nor a release. Inserted third, it counts in byte 1 but writes no
    // bytes.
    mouse.type = 5;
    mouse.value = 1;
    events.insert(events.begin() + 2, mouse);
    const MacroDownloadBlock block = EncodeMacroForKeyboard(1, events);
    EXPECT_EQ(block.bytes[1], 5);
    // length still follows the count, 3 · (5 + 1) = 18, while the four key events fill only bytes
    // 2–13.
    EXPECT_EQ(block.length, 18);
    const std::vector<std::uint8_t> press{0x04, 20, 0x80};
    const std::vector<std::uint8_t> release{0x04, 20, 0x00};
    EXPECT_EQ(Bytes(block.bytes, 2, 5), press);
    // Because the mouse event took no room, the second press follows the first release directly at
    // byte 8.
    EXPECT_EQ(Bytes(block.bytes, 8, 11), press);
    EXPECT_EQ(Bytes(block.bytes, 11, 14), release);
    EXPECT_TRUE(AllZero(std::span(block.bytes).subspan(14, 18 - 14)));
}

TEST(FirstFamilyMacroTest, BlocksGoInChunksOf59) {
    struct Case {
        int events;
        std::vector<int> lengths;
    };
    // Each length is 3 · (events + 1), split into 59-byte pieces: 18 events give 57, 19 give 60 =
    // 59 + 1, and 39 give 120 = 59 + 59 + 2.
    const Case cases[] = {
        {18, {57}},
        {19, {59, 1}},
        {39, {59, 59, 2}},
        // 3·(58 + 1) = 177 is a whole number of chunks: the last one says 0.
        {58, {59, 59, 59, 0}},
    };
    for (const Case& c : cases) {
        const MacroDownloadBlock block = EncodeMacroForKeyboard(1, KeyEvents(c.events));
        // The second argument lands in byte 5 of every chunk.
        const std::vector<OutputReportBytes> chunks = MacroChunkReports(block, 4);
        ASSERT_EQ(chunks.size(), c.lengths.size()) << c.events;
        for (size_t k = 0; k < chunks.size(); ++k) {
            const OutputReportBytes& chunk = chunks[k];
            const int offset = static_cast<int>(59 * k);
            EXPECT_EQ(chunk[0], 0);
            EXPECT_EQ(chunk[1], 0x8E);
            EXPECT_EQ(chunk[2], c.lengths[k]) << c.events << " events, chunk " << k;
            // Bytes 3–4 hold the chunk's offset into the block, low byte first, stepping by 59.
            EXPECT_EQ(chunk[3] | (chunk[4] << 8), offset);
            EXPECT_EQ(chunk[5], 4);
            EXPECT_EQ(Bytes(chunk, 6, 65), Bytes(block.bytes, offset, offset + 59));
        }
    }
}

TEST(FirstFamilyMacroTest, ALongMacroIsCutWhereTheCountByteSaysTheTruth) {
    // Presses and releases of A: 300 and 450 events are cut to the 254 that end on a release,
    // so the keyboard neither reads a wrapped count nor keeps A down.
    for (const int count : {300, 450}) {
        // Keeping 255 events would end on a press, since index 254 is even. The cut therefore
        // falls back one event to 254, ending on the release at index 253.
        const MacroDownloadBlock block = EncodeMacroForKeyboard(1, KeyEvents(count));
        EXPECT_EQ(block.bytes[1], 254) << count;
        // 3 · (254 + 1) = 765.
        EXPECT_EQ(block.length, 3 * 255) << count;
        EXPECT_EQ(Bytes(block.bytes, 2 + 3 * 253, 2 + 3 * 254), (Bytes3{0x04, 20, 0x00}));
        EXPECT_TRUE(AllZero(std::span(block.bytes).subspan(2 + 3 * 254)));
    }
    // 255 events fit whole.
    EXPECT_EQ(EncodeMacroForKeyboard(1, KeyEvents(255)).bytes[1], 255);

    // Shift held through the whole macro: there is no point without a key down, so the block
    // takes the 255 events that fit.
    std::vector<MacroEvent> held = KeyEvents(298);
    MacroEvent shift;
    shift.type = kMacroKeyPress;
    shift.value = 16;
    held.insert(held.begin(), shift);
    shift.type = kMacroKeyRelease;
    held.push_back(shift);
    // The shift press, 298 A events and the shift release make 300 events, yet the count is 255.
    EXPECT_EQ(EncodeMacroForKeyboard(1, held).bytes[1], 255);

    // Events of other types count too and cannot push the length past what the count says.
    std::vector<MacroEvent> delays(600);
    for (MacroEvent& delay : delays) {
        // Type 1 events take no bytes and press nothing, so no key is left held and the cut falls
        // at 255.
        delay.type = 1;
    }
    const MacroDownloadBlock block = EncodeMacroForKeyboard(1, delays);
    EXPECT_EQ(block.bytes[1], 255);
    // 3 · (255 + 1) = 768.
    EXPECT_EQ(block.length, 3 * 256);
}

TEST(FirstFamilyMacroTest, ChunksNeverReachPastTheBlock) {
    MacroDownloadBlock block;
    for (size_t i = 0; i < block.bytes.size(); ++i) {
        // Each byte holds its own index modulo 256, so a chunk's contents show which block bytes
        // it copied.
        block.bytes[i] = static_cast<std::uint8_t>(i);
    }
    // This length is far beyond what the block holds. The chunks stop at byte 1200: twenty full
    // chunks reach 20 · 59 = 1180, and a last chunk carries 20.
    block.length = 5000;
    const std::vector<OutputReportBytes> chunks = MacroChunkReports(block, 0);
    ASSERT_EQ(chunks.size(), 21u);
    const OutputReportBytes& last = chunks.back();
    EXPECT_EQ(last[2], 20);
    EXPECT_EQ(last[3] | (last[4] << 8), 1180);
    EXPECT_EQ(Bytes(last, 6, 26), Bytes(block.bytes, 1180, 1200));
    // The bytes past those 20 stay zero rather than holding anything beyond byte 1200.
    EXPECT_TRUE(AllZero(std::span(last).subspan(26)));
}

TEST(FirstFamilyMacroTest, ShortcutsGoAsOneReportWith100MsEvents) {
    // A shortcut goes as a single chunk. It has length 12 for four three-byte events, offset 0,
    // then slot 2, a repeat count of 1 and the event count 4. Every delay is 0x64 = 100.
    const OutputReportBytes guiL = ShortcutDownloadReport(8, 2);
    EXPECT_EQ(Bytes(guiL, 0, 20),
              (Bytes3{0,    0x8E, 12,   0,    0,    2,    1,    4,    0xE3, 0x64,
                      0x80, 0x0F, 0x64, 0x80, 0x0F, 0x64, 0x00, 0xE3, 0x64, 0x00}));
    EXPECT_TRUE(AllZero(std::span(guiL).subspan(20)));

    const OutputReportBytes altSpaceX = ShortcutDownloadReport(13, 0);
    // Six events give a length of 18 = 6 · 3.
    EXPECT_EQ(Bytes(altSpaceX, 1, 8), (Bytes3{0x8E, 18, 0, 0, 0, 1, 6}));
    EXPECT_EQ(Bytes(altSpaceX, 8, 26),
              (Bytes3{0xE2, 0x64, 0x80, 0x2C, 0x64, 0x80, 0x1B, 0x64, 0x80, 0x1B, 0x64, 0x00, 0x2C,
                      0x64, 0x00, 0xE2, 0x64, 0x00}));

    // An unknown id gives the same header with slot 5, but no event bytes after it.
    for (const int unknown : {0, 16, -1}) {
        const OutputReportBytes report = ShortcutDownloadReport(unknown, 5);
        EXPECT_EQ(Bytes(report, 1, 8), (Bytes3{0x8E, 12, 0, 0, 5, 1, 4})) << unknown;
        EXPECT_TRUE(AllZero(std::span(report).subspan(8))) << unknown;
    }
}

}  // namespace
