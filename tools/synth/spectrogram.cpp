// Spectrogram pictures: a radix-2 FFT over Hann windows, 30 Hz to 20 kHz on a log axis.
#include "synth/spectrogram.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace synth {
namespace {

// Draws a stereo buffer as an RGBA picture, one pixel column at a time. For each column a window
// of 2048 samples is cut around that moment, transformed in place, and the loudest bin of each
// row's band becomes a colour; the same column's sample peak is then drawn below. The scratch
// vector is refilled for each column because the transform overwrites it, and its size must be a
// power of two. Octave lines come last, so they lie over the spectrum.
void fft(std::vector<std::complex<float>>& a)
{
    const size_t n = a.size();
    // Bit-reversed order lets the passes below work in place. j counts up with its carry running
    // down from the top bit: for n = 8 it goes 4, 2, 6, 1, 5, 3, 7. Testing i < j swaps each pair
    // once, not back again.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<float> w = std::polar(1.f, -two_pi / static_cast<float>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Dark blue through red to pale yellow, for 0..1.
void colour(float v, unsigned char* p)
{
    v = std::clamp(v, 0.f, 1.f);
    p[0] = static_cast<unsigned char>(255 * std::clamp(v * 2.2f - 0.4f, 0.f, 1.f));
    p[1] = static_cast<unsigned char>(255 * std::clamp(v * 2.0f - 1.0f, 0.f, 1.f));
    p[2] = static_cast<unsigned char>(255 * std::clamp(0.25f + v * 1.2f - std::max(0.f, v - 0.5f) * 2.6f, 0.f, 1.f));
    p[3] = 255;
}

} // namespace

void write_spectrogram(const buffer& b, const std::string& png, int width)
{
    constexpr int n = 2048, spec_h = 300, wave_h = 80;
    const int h = spec_h + wave_h;
    std::vector<unsigned char> img(static_cast<size_t>(width) * h * 4, 0);
    for (size_t i = 3; i < img.size(); i += 4) img[i] = 255;
    const int frames = std::max(1, b.frames());
    std::vector<std::complex<float>> a(n);
    for (int x = 0; x < width; ++x) {
        // The product needs 64 bits: column 1199 of a 2,000,000-frame sound passes 2^31.
        const int centre = static_cast<int>(static_cast<long long>(x) * frames / width);
        for (int i = 0; i < n; ++i) {
            const int s = centre - n / 2 + i;
            const float v = (s >= 0 && s < b.frames()) ? (b.l[s] + b.r[s]) * 0.5f : 0.f;
            a[i] = v * (0.5f - 0.5f * std::cos(two_pi * i / (n - 1)));
        }
        fft(a);
        for (int y = 0; y < spec_h; ++y) {
            // Row y covers a band of the log axis; take the loudest bin in it.
            const float f0 = 30 * std::pow(20000.f / 30, static_cast<float>(spec_h - 1 - y) / spec_h);
            const float f1 = 30 * std::pow(20000.f / 30, static_cast<float>(spec_h - y) / spec_h);
            // Bin 0, the constant offset, is skipped, and a band narrower than one bin still gets
            // one.
            const int k0 = std::max(1, static_cast<int>(f0 * n / rate)),
                      k1 = std::max(k0 + 1, static_cast<int>(f1 * n / rate));
            float m = 0;
            for (int k = k0; k < k1 && k < n / 2; ++k) m = std::max(m, std::abs(a[k]));
            // A full-scale sine peaks near n / 4 under this window, so it reads about 0 dB; the
            // floor keeps log10 from zero. The colour scale then runs from -100 dB to -15 dB.
            const float decibels = 20 * std::log10(std::max(1e-7f, m / (n / 4.f)));
            colour((decibels + 100) / 85, &img[(static_cast<size_t>(y) * width + x) * 4]);
        }
        // The envelope: the peak of this column's span of samples.
        const int s0 = static_cast<int>(static_cast<long long>(x) * frames / width);
        const int s1 = std::max(s0 + 1, static_cast<int>(static_cast<long long>(x + 1) * frames / width));
        float peak = 0;
        for (int s = s0; s < s1 && s < b.frames(); ++s) peak = std::max({peak, std::fabs(b.l[s]), std::fabs(b.r[s])});
        // At most 38 rows each way from row 340, so the bar stays inside its 80-row strip.
        const int bar = static_cast<int>(std::min(1.f, peak) * (wave_h / 2 - 2));
        for (int y = spec_h + wave_h / 2 - bar; y <= spec_h + wave_h / 2 + bar; ++y) {
            auto* p = &img[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = 150;
            p[1] = 210;
            p[2] = 220;
        }
    }
    // Octave lines at 125, 250 ... 16000 Hz.
    for (float f = 125; f <= 16000; f *= 2) {
        const int y = spec_h - 1 - static_cast<int>(spec_h * std::log(f / 30) / std::log(20000.f / 30));
        for (int x = 0; x < width; x += 4) {
            auto* p = &img[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = 110;
        }
    }
    if (!stbi_write_png(png.c_str(), width, h, 4, img.data(), width * 4))
        throw std::runtime_error("cannot write " + png);
}

} // namespace synth
