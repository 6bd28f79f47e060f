#include "platform/core/TextEscape.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/OutsideValue.h"

using engine::OutsideValue;
using engine::TextEscape;

namespace {

TEST(TextEscape, ControlBytesBadUtf8AndLongTokensBecomeReadableText) {
    struct Case {
        std::string text, shown;
    };
    const std::vector<Case> cases{
        {"plain text, caf\xC3\xA9", "plain text, caf\xC3\xA9"},
        {"a\nb", "a\\nb"},
        {"\x1B[2J\a", "\\x1B[2J\\x07"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"tab\there\rcr", "tab\\x09here\\x0Dcr"},
        {"c1 \xC2\x9B"
         "2J",
         "c1 \\xC2\\x9B2J"},  // U+009B moves a terminal as ESC [ does
        {"bad \xFF\xC3", "bad \\xFF\\xC3"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate is not UTF-8
        {std::string(300, 'A') + " tail", std::string(128, 'A') + "...(300 bytes) tail"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextEscape::Escape(c.text), c.shown);
        EXPECT_EQ(TextEscape::Escape(TextEscape::Escape(c.text)), c.shown);  // escaping again changes nothing
    }
    const std::string words = [] {
        std::string s;
        while (s.size() < 100000) s += "word ";
        return s;
    }();
    const std::string cut = TextEscape::Escape(words);
    EXPECT_LE(cut.size(), TextEscape::kTextLimit);
    EXPECT_NE(cut.find("...(100000 bytes in all)"), std::string::npos);
}

TEST(TextEscape, TheLogFileAndSubscribersSeeTheEscapedText) {
    engine::LogCapture log;
    engine::Log::Warning("key \"evil\n0.000 E forged\x1B[2J\"");
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].text, "key \"evil\\n0.000 E forged\\x1B[2J\"");
    EXPECT_EQ(engine::Log::FormatLine(1.5, engine::LogType::Error, "a\nb\x07"), "1.500 E a\\nb\\x07");
}

TEST(OutsideValue, ClampsWarnOnceAndCountersSaturate) {
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(OutsideValue::ClampInt("test", "len", 100000, 1, 200), 200);
    EXPECT_EQ(OutsideValue::ClampInt("test", "len", -5, 1, 200), 1);
    EXPECT_EQ(OutsideValue::ClampInt("test", "len", 40, 1, 200), 40);
    EXPECT_EQ(log.Count("test: \"len\" 100000 is out of range (1 to 200); using 200"), 1u);
    EXPECT_EQ(log.Count("test: \"len\" -5 is out of range (1 to 200); using 1"), 1u);
    EXPECT_EQ(log.records().size(), 2u);
    EXPECT_DOUBLE_EQ(OutsideValue::ClampReal("test", "x", std::nan(""), 0, 1, 0.5), 0.5);

    EXPECT_EQ(OutsideValue::SaturatingAdd(INT_MAX, 10), INT_MAX);
    EXPECT_EQ(OutsideValue::SaturatingAdd(INT_MIN, -static_cast<int64_t>(INT_MIN)), 0);
    EXPECT_EQ(OutsideValue::SaturatingAdd(INT_MIN, INT64_MIN), INT_MIN);
    EXPECT_EQ(OutsideValue::SaturatingAdd(5, 3, 1, 7), 7);

    EXPECT_EQ(OutsideValue::CheckCount("--frames", "-1", 0, 100),
              "--frames: \"-1\" is not a whole number from 0 to 100");
    EXPECT_EQ(OutsideValue::CheckCount("--frames", "1e30", 0, 100),
              "--frames: \"1e30\" is not a whole number from 0 to 100");
    EXPECT_EQ(OutsideValue::CheckNumber("wait", "1e999", 0, 86400, "seconds"),
              "wait: \"1e999\" is not a number of seconds from 0 to 86400");
    int64_t n = 0;
    EXPECT_EQ(OutsideValue::CheckCount("--seed", "+42", 0, 100, &n), "");
    EXPECT_EQ(n, 42);
}

}  // namespace
