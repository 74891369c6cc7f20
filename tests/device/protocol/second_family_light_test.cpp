// The second family's light effect, factory reset and music level.
#include "device/protocol/second_family_light.h"

#include <gtest/gtest.h>

#include <cmath>

#include "device/report_bytes_matchers.h"

using ByteList = std::vector<std::uint8_t>;

namespace {

// Mode 3 and direction 2 are fixed, so in every cable report byte 3 is 2 and byte 7, the
// direction, is 2.
LightModeRecord Record(int brightness, int speed, int colourIndex, int configBits) {
    LightModeRecord record;
    record.mode = 3;
    record.brightness = brightness;
    record.speed = speed;
    record.colorindex = colourIndex;
    record.direction = 2;
    record.config_func = configBits;
    return record;
}

TEST(SecondFamilyLightTest, CableEffectReport) {
    struct Case {
        LightModeRecord record;
        int slot;
        ByteList report;
    };
    // Byte 3 is mode − 1 and byte 4 is brightness − 1. Byte 5 holds the colour index in its high
    // nibble over speed − 1. Byte 6 holds the slot only when 0x100 is set, and byte 7 the
    // direction. Record(4, 3, 2, 0x103) gives 3, 0x22, 2.
    const Case cases[] = {
        {Record(4, 3, 0, 0x003), 2, {7, 0xFF, 0xFF, 2, 3, 2, 0, 2}},
        {Record(4, 3, 2, 0x103), 2, {7, 0xFF, 0xFF, 2, 3, 0x22, 2, 2}},
        // 0 stays 0 instead of becoming 0xFF.
        {Record(0, 0, 0, 0x100), 1, {7, 0xFF, 0xFF, 2, 0, 0, 1, 2}},
        // The colour areas kept above the speed step do not reach the speed byte.
        {Record(4, 0x563, 2, 0x803), 0, {7, 0xFF, 0xFF, 2, 3, 0x22, 0, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bytes(LightEffectReport(c.record, c.slot), 0, 8), c.report);
    }
}

TEST(SecondFamilyLightTest, WirelessEffectPayloadAlwaysCarriesTheSlot) {
    // Bytes 5–9 follow the cable report's bytes 3–7. Byte 10 holds slot 2 even without bit 0x100,
    // where the cable report would carry 0.
    const PayloadBytes payload = LightEffectPayload(Record(4, 3, 1, 0x003), 2);
    EXPECT_EQ(Bytes(payload, 0, 11), (ByteList{0xBB, 0xAA, 0x99, 0x88, 0xAA, 2, 3, 0x12, 0, 2, 2}));
    EXPECT_TRUE(AllZero(std::span(payload).subspan(11)));
}

TEST(SecondFamilyLightTest, FactoryReset) {
    EXPECT_EQ(Bytes(SecondFamilyFactoryResetReport(), 0, 8),
              (ByteList{7, 0xF0, 0xAA, 0, 0, 0, 0, 0}));
    // The wireless reset takes two payloads, the second of them with nothing after its first four
    // bytes.
    const auto payloads = SecondFamilyFactoryResetPayloads();
    EXPECT_EQ(Bytes(payloads[0], 0, 10),
              (ByteList{0xBB, 0xAA, 0x99, 0x88, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
    EXPECT_TRUE(AllZero(std::span(payloads[0]).subspan(10)));
    EXPECT_EQ(Bytes(payloads[1], 0, 4), (ByteList{0xBB, 0xAA, 0x99, 0x88}));
    EXPECT_TRUE(AllZero(std::span(payloads[1]).subspan(4)));
}

TEST(SecondFamilyLightTest, MusicLevel) {
    // The level is multiplied by the scale, its fraction dropped, and held to 0–255. 10.9 · 2.0 =
    // 21.8 gives 21, and 200 · 1.5 = 300 gives 255.
    EXPECT_EQ(MusicLevel(10.9, 2.0), 21);
    EXPECT_EQ(MusicLevel(200.0, 1.5), 255);
    EXPECT_EQ(MusicLevel(-3.0, 1.0), 0);
    // NaN gives 0.
    EXPECT_EQ(MusicLevel(std::nan(""), 1.0), 0);
    // The setting goes in byte 5 and the level in byte 6, with the level held to 0–255 as the two
    // checks below show.
    EXPECT_EQ(Bytes(MusicLevelReport(3, 120), 0, 8),
              (ByteList{7, 0x23, 0x45, 0x67, 0x89, 3, 120, 0}));
    EXPECT_EQ(MusicLevelReport(3, 999)[6], 255);
    EXPECT_EQ(MusicLevelReport(3, -1)[6], 0);
}

}  // namespace
