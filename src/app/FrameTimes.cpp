// Frame-time figures.
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double FrameTimes::mean() const {
    if (times_.empty()) return 0;
    return std::accumulate(times_.begin(), times_.end(), 0.0) / double(times_.size());
}

double FrameTimes::percentile(double p) const {
    if (times_.empty()) return 0;
    // p times n first: 99 * 100 / 100 is exactly 99, where 0.99 * 100 rounds up past it.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) * double(times_.size()) / 100.0);
    const size_t index = rank < 1 ? 0 : size_t(rank) - 1;
    std::vector<double> sorted = times_;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(index), sorted.end());
    return sorted[index];
}

double FrameTimes::worst() const { return times_.empty() ? 0 : *std::max_element(times_.begin(), times_.end()); }
