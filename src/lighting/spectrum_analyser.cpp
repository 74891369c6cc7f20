/*
 * Turns group means into a smoothed spectrum. Analyse decays the levels in s_, appends the scaled
 * means to history_, transforms it into 64 bins of four entries each, smooths s_, and finally
 * moves d_ toward s_.
 */
#include "lighting/spectrum_analyser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <numeric>

#include "lighting/real_fft.h"

namespace {

constexpr int kBins = 64;
constexpr int kMaxSmoothingWidth = (kSpectrumSize - 1) / 2;

float Mean(const float* first, int count) {
    return std::accumulate(first, first + count, 0.0f) / static_cast<float>(count);
}

}  // namespace

SpectrumAnalyser::SpectrumAnalyser() {
    for (int i = 0; i < kSpectrumSize; ++i) {
        const double x = i * 2 * std::numbers::pi / kSpectrumSize;
        windows_[0][i] = static_cast<float>((1 - std::cos(x)) / 2);
        windows_[1][i] = static_cast<float>(0.54 - 0.46 * std::cos(x));
        windows_[2][i] = static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
    }
}

void SpectrumAnalyser::Analyse(std::span<const float> groupMeans, const AnalyserTuning& tuning) {
    // With decay 90 each call keeps 90% of every level, so a bin falls unless new sound raises it.
    const float keep = static_cast<float>(tuning.decay) / 100.0f;
    for (float& level : s_) {
        level *= keep;
    }
    AddToHistory(groupMeans, 2.0f * tuning.amplitude);
    TransformIntoBins(tuning);
    Smooth(tuning.smoothingType, tuning.smoothingWidth);
    for (int i = 0; i < kSpectrumSize; ++i) {
        // A response of 0.5 halves the gap between d_ and s_ each call; 1 copies s_.
        d_[i] += (s_[i] - d_[i]) * tuning.response;
    }
}

void SpectrumAnalyser::AddToHistory(std::span<const float> groupMeans, float gain) {
    // Only the newest 256 values can stay; the older part of the history moves to the front.
    const size_t count = std::min(groupMeans.size(), static_cast<size_t>(kSpectrumSize));
    const std::span<const float> newest = groupMeans.last(count);
    const size_t kept = kSpectrumSize - count;
    // Each value fills two adjacent slots, so the kept part moves by 2 x count floats; the ranges
    // overlap, hence memmove.
    std::memmove(history_.data(), history_.data() + 2 * count, 2 * kept * sizeof(float));
    for (size_t i = 0; i < count; ++i) {
        float value = newest[i] * gain;
        if (!std::isfinite(value)) {
            value = 0.0f;
        }
        history_[2 * (kept + i)] = value;
        history_[2 * (kept + i) + 1] = value;
    }
}

void SpectrumAnalyser::TransformIntoBins(const AnalyserTuning& tuning) {
    std::array<float, kRealFftSize> x = history_;
    if (tuning.window >= AnalyserTuning::kHann && tuning.window <= AnalyserTuning::kBlackman) {
        // The window covers the first kSpectrumSize values of x; any other window value leaves x
        // unwindowed.
        const Spectrum& window = windows_[tuning.window - 1];
        for (int i = 0; i < kSpectrumSize; ++i) {
            x[i] *= window[i];
        }
    }
    RealFft512(x);
    for (float& value : x) {
        value /= static_cast<float>(kRealFftSize);
    }
    // Bin 0 then has its magnitude from x[0] and bin 1's imaginary part, not the bin-256 value
    // stored in x[1].
    x[1] = x[3];
    // The tilt table is rebuilt only when base or slope change; the entry at half of kSpectrumSize
    // gets base + slope / 2.
    if (tuning.tiltBase != tiltBase_ || tuning.tiltSlope != tiltSlope_) {
        tiltBase_ = tuning.tiltBase;
        tiltSlope_ = tuning.tiltSlope;
        for (int i = 0; i < kSpectrumSize; ++i) {
            tilt_[i] = tiltBase_ + tiltSlope_ * static_cast<float>(i) / kSpectrumSize;
        }
    }
    for (int i = 0; i < kSpectrumSize; ++i) {
        x[i] *= tilt_[i];
    }
    for (int k = 0; k < kBins; ++k) {
        const float m = std::sqrt(x[2 * k] * x[2 * k] + x[2 * k + 1] * x[2 * k + 1]);
        // m = 1 gives about 0.02 + 0.9 = 0.92; the sum is capped at 1.
        const float level = std::min(0.5f * std::log10(1.1f * m) + 0.9f * m, 1.0f);
        // The stored level only rises here; the decay in Analyse is what lowers it.
        float& entry = s_[4 * k];
        // A level that is not a number (no sound at all gives minus infinity) raises nothing.
        if (level > entry) {
            entry = level;
        }
        if (entry < 0.0f) {
            entry = 0.0f;
        }
        std::fill_n(s_.begin() + 4 * k + 1, 3, entry);
    }
}

void SpectrumAnalyser::Smooth(int type, int width) {
    const int w = std::min(width, kMaxSmoothingWidth);
    if (w < 1) {
        return;
    }
    float* s = s_.data();
    if (type == AnalyserTuning::kBlockAverage) {
        std::fill_n(s, w, Mean(s, w));
        std::fill_n(s + kSpectrumSize - w, w, Mean(s + kSpectrumSize - w, w));
        for (int start = 0; start < kSpectrumSize - w; start += w) {
            std::fill_n(s + start, w, Mean(s + start, w));
        }
        return;
    }
    if (type != AnalyserTuning::kMovingAverage) {
        return;
    }
    // Edge entry i averages its first w + i + 1 values, e.g. w = 2 gives s[0] the mean of s[0..2];
    // the work is in place, so later means see already smoothed values.
    for (int i = 0; i < w; ++i) {
        s[i] = Mean(s, w + i + 1);
        s[kSpectrumSize - 1 - i] = Mean(s + kSpectrumSize - 1 - (w + i), w + i + 1);
    }
    for (int i = w; i <= kSpectrumSize - 1 - w; ++i) {
        float sum = s[i];
        for (int j = 1; j <= w; ++j) {
            sum += s[i - j] + s[i + j];
        }
        s[i] = sum / static_cast<float>(2 * w + 1);
    }
}
