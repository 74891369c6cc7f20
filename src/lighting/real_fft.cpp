#include "lighting/real_fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int kComplexPoints = kRealFftSize / 2;

// A rotation that advances by `theta` per step through the recurrence
// w += w * (cos(theta) - 1 + i sin(theta)), which keeps its accuracy without a sine per step.
struct Rotation {
    explicit Rotation(double theta)
        : stepReal(-2.0 * std::sin(0.5 * theta) * std::sin(0.5 * theta)),
          stepImag(std::sin(theta)) {}
    void Advance() {
        const double previous = real;
        real += real * stepReal - imag * stepImag;
        imag += imag * stepReal + previous * stepImag;
    }
    double stepReal;
    double stepImag;
    double real = 1.0;
    double imag = 0.0;
};

// In-place transform of `kComplexPoints` complex values (real, imaginary interleaved).
void ComplexFft(float* z) {
    // Reorder into bit-reversed index order.
    for (int i = 0, j = 0; i < kComplexPoints; ++i) {
        if (j > i) {
            std::swap(z[2 * i], z[2 * j]);
            std::swap(z[2 * i + 1], z[2 * j + 1]);
        }
        int bit = kComplexPoints >> 1;
        while (bit >= 1 && (j & bit) != 0) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
    // Combine transforms of length `half` into ones of twice that length.
    for (int half = 1; half < kComplexPoints; half *= 2) {
        Rotation w(2.0 * std::numbers::pi / (2 * half));
        for (int m = 0; m < half; ++m) {
            for (int i = m; i < kComplexPoints; i += 2 * half) {
                const int j = i + half;
                const float tr = static_cast<float>(w.real * z[2 * j] - w.imag * z[2 * j + 1]);
                const float ti = static_cast<float>(w.real * z[2 * j + 1] + w.imag * z[2 * j]);
                z[2 * j] = z[2 * i] - tr;
                z[2 * j + 1] = z[2 * i + 1] - ti;
                z[2 * i] += tr;
                z[2 * i + 1] += ti;
            }
            w.Advance();
        }
    }
}

}  // namespace

void RealFft512(std::array<float, kRealFftSize>& data) {
    float* z = data.data();
    ComplexFft(z);
    // Separate the transforms of the even and the odd samples and join them into the
    // spectrum of the real data.
    constexpr double c1 = 0.5;
    constexpr double c2 = -0.5;
    Rotation w(std::numbers::pi / kComplexPoints);
    w.Advance();
    for (int k = 1; k < kComplexPoints / 2; ++k) {
        const int i = 2 * k;
        const int j = 2 * (kComplexPoints - k);
        const double h1r = c1 * (z[i] + z[j]);
        const double h1i = c1 * (z[i + 1] - z[j + 1]);
        const double h2r = -c2 * (z[i + 1] + z[j + 1]);
        const double h2i = c2 * (z[i] - z[j]);
        z[i] = static_cast<float>(h1r + w.real * h2r - w.imag * h2i);
        z[i + 1] = static_cast<float>(h1i + w.real * h2i + w.imag * h2r);
        z[j] = static_cast<float>(h1r - w.real * h2r + w.imag * h2i);
        z[j + 1] = static_cast<float>(-h1i + w.real * h2i + w.imag * h2r);
        w.Advance();
    }
    const float first = z[0];
    z[0] = first + z[1];
    z[1] = first - z[1];
}
