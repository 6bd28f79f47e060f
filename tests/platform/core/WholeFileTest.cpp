#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/core/WholeFile.h"
#include "tests/support/TempDir.h"

using engine::WholeFile;

// A read gives the whole file, or at most one byte past its limit (so the caller sees the file is
// over it), and nothing for what is not a readable regular file.
TEST(CoreWholeFile, ReadsWholeFilesUpToOnePastTheLimitAndNothingElse) {
    testsupport::TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
        return dir.file(name);
    };
    const std::string big(300000, 'b');
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        size_t limit;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {write("a.txt", "hello\n"), WholeFile::kNoLimit, "hello\n"},
        {write("empty.txt", ""), WholeFile::kNoLimit, ""},
        {write("big.bin", big), WholeFile::kNoLimit, big},
        {dir.file("big.bin"), 1000, big.substr(0, 1001)},
        {write("exact.txt", "12345"), 5, "12345"},
        {write("over.txt", "123456789"), 5, "123456"},
        {write("zero.txt", "abc"), 0, "a"},
        {dir.file("absent.txt"), WholeFile::kNoLimit, std::nullopt},
        {dir.file(""), WholeFile::kNoLimit, std::nullopt},  // the directory itself
        {fifo, WholeFile::kNoLimit, std::nullopt},          // refused at once, never waited on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        EXPECT_EQ(WholeFile::Text(c.path, c.limit), c.expected);
        const auto bytes = WholeFile::Bytes(c.path, c.limit);
        ASSERT_EQ(bytes.has_value(), c.expected.has_value());
        if (bytes) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.expected);
        }
    }
    std::string why;
    EXPECT_FALSE(WholeFile::Text(fifo, WholeFile::kNoLimit, &why));
    EXPECT_EQ(why, "not a regular file");
    EXPECT_FALSE(WholeFile::Text(dir.file("absent.txt"), WholeFile::kNoLimit, &why));
    EXPECT_EQ(why, "No such file or directory");
}
