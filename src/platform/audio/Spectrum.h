// Magnitude spectra with kissfft: 2N time samples in, N magnitudes out, bin k at k / N of half
// the sample rate. Rectangular window; a full-scale sine centred on a bin reads 1 there.
#pragma once
#include <cmath>
#include <memory>
#include <span>

// The length of (re, im), exactly as std::hypot gives it: for finite parts the squares are
// exact in double and their sum is rounded once before its root, which is what the C library
// does too; here it is inline, so a spectrum's bins are not a library call each.
inline float binMagnitude(float re, float im) {
    if (!std::isfinite(re) || !std::isfinite(im)) return std::hypot(re, im);
    return float(std::sqrt(double(re) * double(re) + double(im) * double(im)));
}

class SpectrumAnalyzer {
public:
    // `bins` is N, a power of two from 64 to 8192 (see isValidSize).
    explicit SpectrumAnalyzer(int bins);
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    static bool isValidSize(int bins);
    int bins() const;
    // time.size() must be 2N and out.size() N. Allocates nothing.
    void magnitudes(std::span<const float> time, std::span<float> out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
