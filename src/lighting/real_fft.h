// The Fourier transform of 512 real samples in place, in two steps: a 256-point complex
// transform of the samples taken as pairs, then the split into the spectrum of the real data.
// The result is unscaled: element 0 holds bin 0 and element 1 bin 256 (both real), elements
// 2k and 2k + 1 the real and imaginary parts of bin k for k = 1 to 255, as sum of
// x[j] * exp(+2 pi i j k / 512).
#pragma once

#include <array>

inline constexpr int kRealFftSize = 512;

void RealFft512(std::array<float, kRealFftSize>& data);
