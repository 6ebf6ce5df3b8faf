// Magnitude spectra with kissfft: 2N time samples in, N magnitudes out, bin k at k / N of half
// the sample rate. Rectangular window; a full-scale sine centred on a bin reads 1 there.
#pragma once
#include <memory>
#include <span>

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
