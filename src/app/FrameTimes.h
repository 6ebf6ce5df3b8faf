// How long each simulated frame took on the wall clock, and the figures the summary shows.
#pragma once
#include <cstddef>
#include <vector>

class FrameTimes {
public:
    void add(double milliseconds) { times_.push_back(milliseconds); }
    size_t count() const { return times_.size(); }
    double mean() const;
    // The nearest-rank percentile: the smallest time that at least p percent of frames did not
    // exceed (p from 0 to 100); 0 without frames.
    double percentile(double p) const;
    double worst() const;

private:
    std::vector<double> times_;
};
