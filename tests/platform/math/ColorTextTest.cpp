// A colour's text goes into log lines and the keys of kept pictures: it must read exactly as
// printf's "%.3f" writes each channel, whatever the value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/math/Color.h"

namespace {

std::string Printed(const engine::Color& c) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buf;
}

TEST(ColorText, ReadsAsPrintfWritesIt) {
    const float inf = std::numeric_limits<float>::infinity();
    const engine::Color cases[] = {
        {0, 0, 0, 1},
        {0.0625f, 0.0005f, 0.9995f, 0.4375f},  // halves at the third decimal
        {-0.0f, -0.0004f, 1e-9f, -1e-9f},      // signed zeros and what rounds to them
        {0.6f + 0.4f * 0.3f, 1.0f / 3, 2.0f / 3, 0.123456f},
        {123456.789f, -98765.4321f, 3.4e38f, 1e-38f},
        {inf, -inf, std::nanf(""), 0.5f},
    };
    for (const engine::Color& c : cases) EXPECT_EQ(c.ToString(), Printed(c));
}

}  // namespace
