// The kissfft real transform behind SpectrumAnalyzer.
#include "platform/audio/Spectrum.h"

#include <kissfft/kiss_fftr.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

// Turns 2N real samples into N scaled magnitudes with one kissfft plan. The constructor checks the
// size before it builds the plan and the complex buffer; each magnitudes call overwrites that
// buffer, so calls on one analyzer must not overlap.
struct SpectrumAnalyzer::Impl {
    int bins = 0;
    kiss_fftr_cfg cfg = nullptr;
    std::vector<kiss_fft_cpx> freq;
};

SpectrumAnalyzer::SpectrumAnalyzer(int bins) : impl_(std::make_unique<Impl>()) {
    if (!isValidSize(bins)) throw std::invalid_argument("spectrum size " + std::to_string(bins) + " is not a power of two from 64 to 8192");
    impl_->bins = bins;
    impl_->cfg = kiss_fftr_alloc(2 * bins, 0, nullptr, nullptr);
    if (!impl_->cfg) throw std::bad_alloc();
    // The real transform writes N + 1 values, up to half the sample rate; the last needs room
    // though magnitudes leaves it out.
    impl_->freq.resize(size_t(bins) + 1);
}

SpectrumAnalyzer::~SpectrumAnalyzer() {
    if (impl_ && impl_->cfg) kiss_fftr_free(impl_->cfg);
}

bool SpectrumAnalyzer::isValidSize(int bins) { return bins >= 64 && bins <= 8192 && (bins & (bins - 1)) == 0; }

int SpectrumAnalyzer::bins() const { return impl_->bins; }

void SpectrumAnalyzer::magnitudes(std::span<const float> time, std::span<float> out) {
    const size_t n = size_t(impl_->bins);
    if (time.size() != 2 * n || out.size() != n) throw std::invalid_argument("spectrum buffers of the wrong size");
    kiss_fftr(impl_->cfg, time.data(), impl_->freq.data());
    // A constant input of 1 sums to 2N in bin 0, so it reads 2 there.
    const float scale = 1.0f / float(n);
    for (size_t k = 0; k < n; ++k) out[k] = binMagnitude(impl_->freq[k].r, impl_->freq[k].i) * scale;
}
