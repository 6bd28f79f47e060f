#include "platform/core/TextEscape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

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
        // A backslash is escaped too: a text that says \n reads apart from one holding a line feed.
        {"C:\\games a\\nb \\x1B", "C:\\\\games a\\\\nb \\\\x1B"},
        {std::string(300, 'A') + " tail", std::string(128, 'A') + "...(300 bytes) tail"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextEscape::Escape(c.text), c.shown);
    EXPECT_NE(TextEscape::Escape("a\nb"), TextEscape::Escape("a\\nb"));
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

    // The file escapes each record once, as the other sinks do.
    testsupport::TempDir dir;
    ASSERT_TRUE(engine::Log::OpenFile(dir.file("log.txt")));
    engine::Log::SetStampTime(0);
    engine::Log::Warning("path C:\\x\n");
    engine::Log::CloseFile();
    EXPECT_EQ(testsupport::ReadText(dir.file("log.txt")), "0.000 W path C:\\\\x\\n\n");
}

}  // namespace
