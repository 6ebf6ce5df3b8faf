// How long each simulated frame took on the wall clock, and the figures the summary shows.
// The frames are counted in microsecond bins rather than kept one by one, so an hour of play
// (216,000 frames) costs no more memory than a minute.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class FrameTimes {
public:
    void add(double milliseconds);
    size_t count() const { return count_; }
    double mean() const { return count_ ? sum_ / double(count_) : 0; }
    // The nearest-rank percentile, to the microsecond: the smallest time that at least p percent
    // of frames did not exceed (p from 0 to 100); 0 without frames.
    double percentile(double p) const;
    double worst() const { return worst_; }

private:
    // Frames under this many microseconds go to a bin each; slower ones (a scene being built,
    // a stall) are rare enough to keep as they are.
    static constexpr int64_t BinnedMicroseconds = 100'000;

    std::vector<uint32_t> bins_;  // frames per whole microsecond, grown to the slowest binned one
    std::vector<double> slow_;    // milliseconds of the frames past the bins
    size_t count_ = 0;
    double sum_ = 0;
    double worst_ = 0;
};
