#pragma once
// Durations counted into a fixed set of buckets, for figures over runs of any length: its size
// does not grow with the samples (a run of a thousand levels keeps as little as one of a second).
// Buckets are spaced evenly on a log scale, about 1 % apart, from 0.1 microseconds to 100
// seconds; a percentile reads as the middle of its bucket, kept within the smallest and largest
// sample. The mean and the smallest and largest samples are exact.

#include <array>
#include <cstdint>

namespace engine {

class TimeHistogram {
public:
    void Add(double ms);

    uint64_t count() const { return count_; }
    double mean() const { return count_ ? sum_ / static_cast<double>(count_) : 0; }
    double max() const { return max_; }
    // The value below which a share p of the samples lie (nearest rank), 0 without samples.
    double Percentile(double p) const;

private:
    static constexpr int kBuckets = 2090;
    std::array<uint64_t, kBuckets> counts_{};
    uint64_t count_ = 0;
    double sum_ = 0, min_ = 0, max_ = 0;
};

}  // namespace engine
