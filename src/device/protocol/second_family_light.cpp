/*
 * Builds the second family's light, reset and music bytes as plain values. The cable and wireless
 * forms share the brightness and speed encodings below and differ only in framing.
 */
#include "device/protocol/second_family_light.h"

#include <algorithm>
#include <cmath>

#include "device/protocol/first_family_light.h"

namespace {

constexpr std::uint8_t kWirelessHeader[] = {0xBB, 0xAA, 0x99, 0x88};
constexpr int kMaxLevel = 255;

// Keeps the low 8 bits; 0x123 becomes 0x23.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// One less, except that 0 stays 0.
std::uint8_t LessOne(int value) {
    return Byte(value == 0 ? 0 : value - 1);
}

std::uint8_t EffectBrightness(const LightModeRecord& record) {
    return LessOne(record.brightness);
}

// Example: colour index 2 with speed 3 gives (0x20 | 0x03) − 1 = 0x22; speed bits above the low
// nibble are dropped.
std::uint8_t EffectSpeed(const LightModeRecord& record) {
    // The speed step is the low nibble; the six colour areas keep two colours above it.
    return LessOne((record.colorindex << 4) | (record.speed & 0x0F));
}

PayloadBytes WirelessPayload() {
    PayloadBytes payload{};
    std::copy(std::begin(kWirelessHeader), std::end(kWirelessHeader), payload.begin());
    return payload;
}

}  // namespace

FeatureReportBytes LightEffectReport(const LightModeRecord& record, int slotSelection) {
    // The slot selection goes out only when the mode's config_func has the per-key bit; the
    // wireless payload sends the selection whatever the mode.
    const int slot = (record.config_func & kPerKeyLightFeature) != 0 ? slotSelection : 0;
    return {kFeatureReportId,
            0xFF,
            0xFF,
            Byte(record.mode - 1),
            EffectBrightness(record),
            EffectSpeed(record),
            Byte(slot),
            Byte(record.direction)};
}

PayloadBytes LightEffectPayload(const LightModeRecord& record, int slotSelection) {
    PayloadBytes payload = WirelessPayload();
    payload[4] = 0xAA;
    payload[5] = Byte(record.mode - 1);
    payload[6] = EffectBrightness(record);
    payload[7] = EffectSpeed(record);
    payload[9] = Byte(slotSelection);
    payload[10] = Byte(record.direction);
    return payload;
}

FeatureReportBytes SecondFamilyFactoryResetReport() {
    return {kFeatureReportId, 0xF0, 0xAA};
}

std::array<PayloadBytes, 2> SecondFamilyFactoryResetPayloads() {
    std::array<PayloadBytes, 2> payloads{WirelessPayload(), WirelessPayload()};
    std::fill_n(payloads[0].begin() + 4, 6, 0xAA);
    return payloads;
}

int MusicLevel(double amplitude, double gain) {
    const double level = std::trunc(amplitude * gain);
    // The negated test also sends NaN and negative products to 0. Example: amplitude 0.5 with gain
    // 300 gives 150; 2.0 × 200 gives 400, which is held to 255.
    if (!(level > 0)) {
        return 0;
    }
    return level >= kMaxLevel ? kMaxLevel : static_cast<int>(level);
}

FeatureReportBytes MusicLevelReport(int setting, int level) {
    return {kFeatureReportId,
            0x23,
            0x45,
            0x67,
            0x89,
            Byte(setting),
            static_cast<std::uint8_t>(std::clamp(level, 0, kMaxLevel)),
            0};
}
