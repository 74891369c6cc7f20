/*
 * Builds each output pixel from either the foreground or the background picture, depending on the
 * display spectrum, so that every column becomes a bar rising from the bottom row.
 */
#include "lighting/spectrum_compose.h"

void ComposeSpectrum(const Spectrum& display, const SpectrumImage& foreground,
                     const SpectrumImage& background, SpectrumImage& out) {
    constexpr int kHeight = SpectrumImage::kHeight;
    for (int row = 0; row < kHeight; ++row) {
        // The test is strict, so a display value of 0.5 colours rows 33 to 63: row 32's threshold
        // is exactly 0.5.
        const float threshold = static_cast<float>(kHeight - row) / kHeight;
        const int start = row * SpectrumImage::kWidth;
        for (int column = 0; column < SpectrumImage::kWidth; ++column) {
            const int i = start + column;
            out.pixels[i] =
                display[column] > threshold ? foreground.pixels[i] : background.pixels[i];
        }
    }
}
