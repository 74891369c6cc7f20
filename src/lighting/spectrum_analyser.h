// The visualizer's sound analysis, one call per frame: the spectrum S decays, the newest sound
// values join the sample history, a windowed 512-point transform gives 64 bins that raise S,
// S is smoothed, and the display spectrum D follows S. S and D hold 256 values from 0 to 1.
#pragma once

#include <array>
#include <span>

inline constexpr int kSpectrumSize = 256;
using Spectrum = std::array<float, kSpectrumSize>;

struct AnalyserTuning {
    static constexpr int kNoWindow = 0;
    static constexpr int kHann = 1;
    static constexpr int kHamming = 2;
    static constexpr int kBlackman = 3;
    static constexpr int kBlockAverage = 0;
    static constexpr int kMovingAverage = 1;

    float amplitude = 270.0f;  // gain of the sound values
    int smoothingType = kMovingAverage;
    int smoothingWidth = 8;  // half width of the average
    int window = kHann;
    int decay = 80;          // percent of S kept from one frame to the next
    float response = 1.0f;   // part of the way D moves towards S per frame
    float tiltBase = 0.04f;  // T[i] = base + slope * i / 256
    float tiltSlope = 0.5f;
};

class SpectrumAnalyser {
public:
    SpectrumAnalyser();

    // One frame. `groupMeans` are the sound values that arrived since the last frame, oldest
    // first (each the mean of four float samples); each is multiplied by 2 x amplitude.
    void Analyse(std::span<const float> groupMeans, const AnalyserTuning& tuning);

    const Spectrum& Levels() const { return s_; }
    const Spectrum& Display() const { return d_; }
    // The last 256 values (each twice, as the transform takes them), oldest first.
    const std::array<float, 2 * kSpectrumSize>& History() const { return history_; }

private:
    void AddToHistory(std::span<const float> groupMeans, float gain);
    void TransformIntoBins(const AnalyserTuning& tuning);
    void Smooth(int type, int width);

    Spectrum s_{};
    Spectrum d_{};
    std::array<float, 2 * kSpectrumSize> history_{};
    std::array<Spectrum, 3> windows_{};
    Spectrum tilt_{};
    float tiltBase_ = -1.0f;
    float tiltSlope_ = -1.0f;
};
