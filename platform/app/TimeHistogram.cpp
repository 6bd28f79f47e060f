#include "platform/app/TimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kSmallestMs = 1e-4;
// Buckets per unit of the natural log: neighbours are 1 % apart.
const double kPerLog = 1.0 / std::log(1.01);

}  // namespace

void TimeHistogram::Add(double ms) {
    if (!(ms >= 0)) ms = 0;  // a clock that stepped back, or no number at all
    min_ = count_ ? std::min(min_, ms) : ms;
    max_ = count_ ? std::max(max_, ms) : ms;
    ++count_;
    sum_ += ms;
    const double at = ms > kSmallestMs ? std::round(std::log(ms / kSmallestMs) * kPerLog) : 0;
    ++counts_[static_cast<size_t>(std::min(at, static_cast<double>(kBuckets - 1)))];
}

double TimeHistogram::Percentile(double p) const {
    if (count_ == 0) return 0;
    const uint64_t rank =
        std::min(count_ - 1, static_cast<uint64_t>(std::max(0.0, p) * static_cast<double>(count_)));
    // The extremes are known exactly.
    if (rank == 0) return min_;
    if (rank == count_ - 1) return max_;
    uint64_t below = 0;
    for (int b = 0; b < kBuckets; ++b) {
        below += counts_[b];
        if (below > rank) return std::clamp(kSmallestMs * std::exp(b / kPerLog), min_, max_);
    }
    return max_;
}

}  // namespace engine
