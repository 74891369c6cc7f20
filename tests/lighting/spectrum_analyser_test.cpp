// The visualizer's analysis: the transform against a direct sum, tones in their bins, decay,
// smoothing and what malformed sound does.
#include "lighting/spectrum_analyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "lighting/real_fft.h"
#include "lighting/sound_groups.h"

namespace {

// `count` values of a sine that repeats every `period` values.
std::vector<float> Sine(int count, double period, double amplitude) {
    std::vector<float> values(count);
    for (int i = 0; i < count; ++i) {
        values[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * i / period));
    }
    return values;
}

int LoudestBin(const Spectrum& levels) {
    int best = 0;
    for (int k = 0; k < 64; ++k) {
        if (levels[4 * k] > levels[4 * best]) {
            best = k;
        }
    }
    return best;
}

TEST(RealFftTest, MatchesTheDirectSum) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::array<float, kRealFftSize> data;
    for (float& v : data) {
        v = value(random);
    }
    const std::array<float, kRealFftSize> input = data;
    RealFft512(data);
    const auto bin = [&](int k) {
        std::complex<double> sum;
        for (int j = 0; j < kRealFftSize; ++j) {
            sum += static_cast<double>(input[j]) *
                   std::polar(1.0, 2 * std::numbers::pi * j * k / kRealFftSize);
        }
        return sum;
    };
    constexpr double kTolerance = 2e-3;
    EXPECT_NEAR(data[0], bin(0).real(), kTolerance);
    EXPECT_NEAR(data[1], bin(256).real(), kTolerance);
    for (int k = 1; k < 256; ++k) {
        EXPECT_NEAR(data[2 * k], bin(k).real(), kTolerance) << k;
        EXPECT_NEAR(data[2 * k + 1], bin(k).imag(), kTolerance) << k;
    }
}

TEST(SpectrumAnalyserTest, AToneLandsInItsBin) {
    // The history holds each value twice, so a sine of period P values is a sine of period
    // 2P in the transform's 512 values: bin 512 / 2P.
    for (const int bin : {6, 8, 20, 40}) {
        AnalyserTuning tuning;
        tuning.smoothingWidth = 0;
        tuning.amplitude = 1.0f;
        SpectrumAnalyser analyser;
        analyser.Analyse(Sine(256, 256.0 / bin, 12.0), tuning);
        EXPECT_EQ(LoudestBin(analyser.Levels()), bin);
        EXPECT_GT(analyser.Levels()[4 * bin], 0.0f);
        EXPECT_EQ(analyser.Levels()[4 * bin + 3], analyser.Levels()[4 * bin]);
    }
    // With the usual smoothing the peak spreads but stays where it was.
    SpectrumAnalyser smoothed;
    AnalyserTuning tuning;
    tuning.amplitude = 1.0f;
    smoothed.Analyse(Sine(256, 256.0 / 20, 12.0), tuning);
    const auto peak = std::max_element(smoothed.Levels().begin(), smoothed.Levels().end());
    EXPECT_NEAR(peak - smoothed.Levels().begin(), 4 * 20 + 1.5, 4);
    EXPECT_EQ(smoothed.Display(), smoothed.Levels());
}

TEST(SpectrumAnalyserTest, SilenceDecaysTheSpectrumByAFifthPerFrame) {
    AnalyserTuning tuning;
    tuning.smoothingWidth = 0;
    SpectrumAnalyser analyser;
    analyser.Analyse(Sine(256, 16, 0.5), tuning);
    // 256 silent values push the tone out of the history.
    analyser.Analyse(std::vector<float>(256, 0.0f), tuning);
    for (int frame = 0; frame < 5; ++frame) {
        const Spectrum before = analyser.Levels();
        analyser.Analyse({}, tuning);
        for (int i = 0; i < kSpectrumSize; ++i) {
            EXPECT_FLOAT_EQ(analyser.Levels()[i], before[i] * 0.8f) << i;
        }
    }
    // With the usual smoothing and response the display fades out too.
    SpectrumAnalyser usual;
    usual.Analyse(Sine(256, 16, 0.5), AnalyserTuning{});
    EXPECT_GT(*std::max_element(usual.Display().begin(), usual.Display().end()), 0.5f);
    usual.Analyse(std::vector<float>(256, 0.0f), AnalyserTuning{});
    for (int frame = 0; frame < 80; ++frame) {
        usual.Analyse({}, AnalyserTuning{});
    }
    EXPECT_LT(*std::max_element(usual.Display().begin(), usual.Display().end()), 1e-6f);
}

TEST(SpectrumAnalyserTest, HistoryKeepsTheNewestValuesTwice) {
    SpectrumAnalyser analyser;
    AnalyserTuning tuning;
    tuning.amplitude = 0.5f;  // each value times 2 x amplitude = 1
    std::vector<float> first(300);
    for (int i = 0; i < 300; ++i) {
        first[i] = static_cast<float>(i);
    }
    analyser.Analyse(first, tuning);
    EXPECT_EQ(analyser.History()[0], 44.0f);
    EXPECT_EQ(analyser.History()[1], 44.0f);
    EXPECT_EQ(analyser.History()[511], 299.0f);
    analyser.Analyse(std::vector<float>{-1.0f, -2.0f}, tuning);
    EXPECT_EQ(analyser.History()[0], 46.0f);
    EXPECT_EQ(analyser.History()[507], 299.0f);
    EXPECT_EQ(analyser.History()[508], -1.0f);
    EXPECT_EQ(analyser.History()[511], -2.0f);
}

TEST(SpectrumAnalyserTest, SmoothingKinds) {
    // A single raised bin: a moving average spreads it evenly over 2w + 1 entries (as far as
    // the in-place pass reaches), a block average over its block of w.
    const auto spread = [](int type, int width) {
        AnalyserTuning tuning;
        tuning.smoothingType = type;
        tuning.smoothingWidth = width;
        tuning.amplitude = 1.0f;
        SpectrumAnalyser analyser;
        analyser.Analyse(Sine(256, 256.0 / 32, 12.0), tuning);
        return analyser.Levels();
    };
    const Spectrum raw = spread(AnalyserTuning::kMovingAverage, 0);
    const float peak = raw[128];
    ASSERT_GT(peak, 0.0f);

    const Spectrum blocks = spread(AnalyserTuning::kBlockAverage, 8);
    // Bin 32 fills entries 128..131, the first half of block 128..135.
    EXPECT_FLOAT_EQ(blocks[128], (4 * peak + raw[132] * 4) / 8);
    EXPECT_FLOAT_EQ(blocks[135], blocks[128]);

    const Spectrum moving = spread(AnalyserTuning::kMovingAverage, 8);
    float total = 0;
    for (float v : moving) {
        total += v;
    }
    EXPECT_GT(total, 0.0f);
    EXPECT_LT(*std::max_element(moving.begin(), moving.end()), peak);
    // Widths beyond what the spectrum holds are held to it; no entry is read outside.
    const Spectrum wide = spread(AnalyserTuning::kMovingAverage, 1000);
    EXPECT_TRUE(std::all_of(wide.begin(), wide.end(), [](float v) { return v >= 0 && v <= 1; }));
}

TEST(SoundGroupsTest, GroupsStayInsideThePacket) {
    struct Case {
        size_t values;
        int frames;
        size_t groups;
    };
    const Case cases[] = {
        {16, 8, 2},         // stereo: eight frames give two groups, the packet's first half
        {10, 5, 2},         // five stereo frames: two groups
        {2, 1, 0},          // one stereo frame wants a group of four values it does not have
        {6, 6, 1},          // six mono frames want two groups; one fits
        {8, 0, 0},          // no frames
        {8, -5, 0},         // a negative count
        {40, 1000000, 10},  // a frame count far beyond the data
    };
    for (const Case& c : cases) {
        const std::vector<float> samples(c.values, 0.25f);
        EXPECT_EQ(SoundGroupCount(samples, c.frames), c.groups) << c.values << "/" << c.frames;
    }
    std::vector<float> means;
    const std::vector<float> samples = {0.1f, 0.3f, 0.5f, 0.7f, 1.0f, -1.0f, 2.0f, 0.0f};
    ForEachSoundGroup(std::span<const float>(samples), 8, [&](float m) { means.push_back(m); });
    ASSERT_EQ(means.size(), 2u);
    EXPECT_FLOAT_EQ(means[0], 0.4f);
    EXPECT_FLOAT_EQ(means[1], 0.25f);  // 2.0 is held to 1
}

TEST(SpectrumAnalyserTest, MalformedSoundGivesAFiniteSpectrum) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> samples = {nan, inf, -inf, 3e38f, -3e38f, 1e-45f, 0.5f, nan};
    std::vector<float> means;
    ForEachSoundGroup(std::span<const float>(samples), 8, [&](float m) { means.push_back(m); });
    SpectrumAnalyser analyser;
    AnalyserTuning tuning;
    tuning.amplitude = 3e38f;
    analyser.Analyse(means, tuning);
    // Values that overflow are read as silence rather than spreading through the transform.
    analyser.Analyse(std::vector<float>{inf, nan, -inf}, tuning);
    for (int i = 0; i < kSpectrumSize; ++i) {
        EXPECT_TRUE(std::isfinite(analyser.Levels()[i])) << i;
        EXPECT_GE(analyser.Levels()[i], 0.0f);
        EXPECT_LE(analyser.Levels()[i], 1.0f);
    }
}

}  // namespace
