/*
 * Checks how numbers from outside the program are brought into range. The clamps return a usable
 * value and warn about a repeated bad one only once, the adder stops at its bounds, and the text
 * checks return an error sentence, or an empty string when the text is accepted.
 */
#include "platform/core/OutsideValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/core/Log.h"

using engine::OutsideValue;

namespace {

TEST(OutsideValue, ClampsWarnOnceAndCountersSaturate) {
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(OutsideValue::ClampInt("test", "len", 100000, 1, 200), 200);
    EXPECT_EQ(OutsideValue::ClampInt("test", "len", -5, 1, 200), 1);
    EXPECT_EQ(OutsideValue::ClampInt("test", "len", 40, 1, 200), 40);
    EXPECT_EQ(log.Count("test: \"len\" 100000 is out of range (1 to 200); using 200"), 1u);
    EXPECT_EQ(log.Count("test: \"len\" -5 is out of range (1 to 200); using 1"), 1u);
    // Five calls leave two records: the three repeats of 100000 share one warning, and 40, being
    // in range, logs nothing.
    EXPECT_EQ(log.records().size(), 2u);
    EXPECT_DOUBLE_EQ(OutsideValue::ClampReal("test", "x", std::nan(""), 0, 1, 0.5), 0.5);

    EXPECT_EQ(OutsideValue::SaturatingAdd(INT_MAX, 10), INT_MAX);
    // The negation is done in 64 bits because 2147483648 does not fit in an int; narrowing the
    // addend first would spoil the sum.
    EXPECT_EQ(OutsideValue::SaturatingAdd(INT_MIN, -static_cast<int64_t>(INT_MIN)), 0);
    EXPECT_EQ(OutsideValue::SaturatingAdd(INT_MIN, INT64_MIN), INT_MIN);
    EXPECT_EQ(OutsideValue::SaturatingAdd(5, 3, 1, 7), 7);

    EXPECT_EQ(OutsideValue::CheckCount("--frames", "-1", 0, 100),
              "--frames: \"-1\" is not a whole number from 0 to 100");
    EXPECT_EQ(OutsideValue::CheckCount("--frames", "1e30", 0, 100),
              "--frames: \"1e30\" is not a whole number from 0 to 100");
    EXPECT_EQ(OutsideValue::CheckNumber("wait", "1e999", 0, 86400, "seconds"),
              "wait: \"1e999\" is not a number of seconds from 0 to 86400");
    EXPECT_EQ(OutsideValue::CheckNumber("wait", "1e-999", 0, 86400, "seconds"), "");  // as good as 0
    int64_t n = 0;
    EXPECT_EQ(OutsideValue::CheckCount("--seed", "+42", 0, 100, &n), "");
    EXPECT_EQ(n, 42);
}

}  // namespace
