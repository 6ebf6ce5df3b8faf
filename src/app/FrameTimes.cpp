// Frame-time figures.
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

void FrameTimes::add(double milliseconds) {
    // A negative time becomes 0, so the bin index below cannot be negative.
    const double ms = std::max(milliseconds, 0.0);
    ++count_;
    sum_ += ms;
    worst_ = std::max(worst_, ms);
    // Rounding comes before the bin test: 16.6667 ms goes to bin 16667, while 99.9996 ms rounds to
    // 100000 and is kept in slow_.
    const int64_t us = std::llround(ms * 1000.0);
    if (us >= BinnedMicroseconds) {
        slow_.push_back(ms);
        return;
    }
    if (size_t(us) >= bins_.size()) bins_.resize(size_t(us) + 1, 0);
    ++bins_[size_t(us)];
}

double FrameTimes::percentile(double p) const {
    if (!count_) return 0;
    // p times n first: 99 * 100 / 100 is exactly 99, where 0.99 * 100 rounds up past it.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) * double(count_) / 100.0);
    size_t left = rank < 1 ? 1 : size_t(rank);
    for (size_t us = 0; us < bins_.size(); ++us) {
        if (bins_[us] >= left) return double(us) / 1000.0;
        // What is left after the bins is the rank within slow_: with 3 binned frames, rank 5 is
        // the second smallest slow one.
        left -= bins_[us];
    }
    std::vector<double> sorted = slow_;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(left - 1), sorted.end());
    return sorted[left - 1];
}
