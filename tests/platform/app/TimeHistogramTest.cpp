#include "platform/app/TimeHistogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Against the exact nearest-rank percentiles of the same samples: within the buckets' 1 %, from
// frames of microseconds to a frame of seconds.
TEST(TimeHistogram, PercentilesMatchTheExactRanksWithinOnePerCent) {
    std::mt19937 rng(3);
    std::lognormal_distribution<double> spread(std::log(0.02), 1.2);
    std::vector<double> samples;
    engine::TimeHistogram h;
    for (int i = 0; i < 20000; ++i) {
        samples.push_back(spread(rng));
        h.Add(samples.back());
    }
    samples.push_back(2500.0);  // one long stall
    h.Add(2500.0);
    std::sort(samples.begin(), samples.end());
    for (double p : {0.0, 0.5, 0.95, 0.99}) {
        const double exact = samples[std::min(samples.size() - 1, static_cast<size_t>(p * samples.size()))];
        EXPECT_NEAR(h.Percentile(p), exact, exact * 0.01) << p;
    }
    EXPECT_DOUBLE_EQ(h.Percentile(1.0), 2500.0);
    EXPECT_DOUBLE_EQ(h.max(), 2500.0);
    double sum = 0;
    for (double s : samples) sum += s;
    EXPECT_NEAR(h.mean(), sum / samples.size(), 1e-9);
    EXPECT_EQ(h.count(), samples.size());
}

TEST(TimeHistogram, EdgesReadAsTheSamplesThemselves) {
    engine::TimeHistogram empty;
    EXPECT_EQ(empty.Percentile(0.5), 0);
    EXPECT_EQ(empty.mean(), 0);
    // Zero, below the smallest bucket and beyond the largest are counted, and read back within the
    // samples' own range.
    engine::TimeHistogram h;
    h.Add(0);
    h.Add(1e-7);
    h.Add(5e6);
    EXPECT_EQ(h.count(), 3u);
    EXPECT_EQ(h.Percentile(0.0), 0);
    EXPECT_DOUBLE_EQ(h.Percentile(0.99), 5e6);
    EXPECT_DOUBLE_EQ(h.max(), 5e6);
}

}  // namespace
