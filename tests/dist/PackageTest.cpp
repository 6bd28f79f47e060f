// The .deb as Debian's own tools judge it: lintian finds no error or warning in it, its AppStream
// data passes appstreamcli's validation, and it is laid out as a Debian game is (the program in
// /usr/games, the copyright and a changelog in its doc directory, the manual page and the
// changelog compressed with gzip -9n, no maintainer scripts, a wrapped long description).

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::ProcessResult;
using testsupport::ReadText;
using testsupport::RunProcess;

namespace {

bool OnPath(const std::string& tool) {
    return RunProcess("/bin/sh", {"-c", "command -v " + tool}).exitCode == 0;
}

// gzip's header: no file name kept, no time stamp, and the flag of the strongest compression.
::testing::AssertionResult MadeByGzip9n(const fs::path& file) {
    const std::string bytes = ReadText(file.string());
    if (bytes.size() < 10 || bytes.substr(0, 2) != "\x1f\x8b")
        return ::testing::AssertionFailure() << file << " is not gzip";
    if (bytes[3] & 0x08) return ::testing::AssertionFailure() << file << " keeps its name";
    if (bytes.substr(4, 4) != std::string(4, '\0'))
        return ::testing::AssertionFailure() << file << " keeps a time";
    if (bytes[8] != 2) return ::testing::AssertionFailure() << file << " is not compressed with -9";
    return ::testing::AssertionSuccess();
}

TEST(Package, IsADebianGameThatLintianAndAppstreamcliPass) {
    for (const char* tool : {"lintian", "appstreamcli", "dpkg-deb"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed: the package is not checked";
    testsupport::TempDir dir;
    ProcessResult made =
        RunProcess(SC_CPACK_COMMAND, {"--config", std::string(SC_BUILD_DIR) + "/CPackConfig.cmake", "-G",
                                      "DEB", "-B", dir.path().string()});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const fs::path deb = dir.path() / ("spindle-crash_" + std::string(SC_PROJECT_VERSION) + "_amd64.deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << made.out;

    ProcessResult lint = RunProcess(
        "/bin/sh",
        {"-c", "lintian --fail-on error,warning --tag-display-limit 0 '" + deb.string() + "' 2>&1"});
    EXPECT_EQ(lint.exitCode, 0) << lint.out;
    EXPECT_FALSE(std::regex_search(lint.out, std::regex("^[EW]: ", std::regex::multiline))) << lint.out;

    // The control data: a games package with no maintainer scripts, its description a summary and
    // lines of at most 80 columns, its dependencies read from its libraries.
    ProcessResult control = RunProcess("/usr/bin/dpkg-deb", {"--ctrl-tarfile", deb.string()});
    ASSERT_EQ(control.exitCode, 0);
    for (const char* script : {"preinst", "postinst", "prerm", "postrm", "triggers"})
        EXPECT_EQ(control.out.find(std::string("./") + script), std::string::npos) << script;
    const std::string fields = RunProcess("/usr/bin/dpkg-deb", {"-f", deb.string()}).out;
    EXPECT_NE(fields.find("\nSection: games\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("libsdl2-2.0-0"), std::string::npos) << fields;
    EXPECT_EQ(fields.find("Homepage:"), std::string::npos) << "no address was given";
    const size_t description = fields.find("\nDescription: ");
    ASSERT_NE(description, std::string::npos);
    int lines = 0;
    for (size_t at = fields.find('\n', description + 1); at + 1 < fields.size() && fields[at + 1] == ' ';) {
        const size_t end = fields.find('\n', at + 1);
        const std::string line = fields.substr(at + 1, end - at - 1);
        EXPECT_LE(line.size(), 80u) << line;
        ++lines;
        at = end;
    }
    EXPECT_GE(lines, 4);

    // The files: extracted and looked at.
    const fs::path root = dir.path() / "root";
    ASSERT_EQ(RunProcess("/usr/bin/dpkg-deb", {"-x", deb.string(), root.string()}).exitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(root / "usr/games/spindle-crash"));
    EXPECT_FALSE(fs::exists(root / "usr/bin"));
    EXPECT_TRUE(fs::is_regular_file(root / "usr/lib/spindle-crash/spindle-crash-desktop.so"));
    const fs::path doc = root / "usr/share/doc/spindle-crash";
    EXPECT_NE(ReadText((doc / "copyright").string())
                  .find("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"),
              std::string::npos);
    EXPECT_TRUE(MadeByGzip9n(doc / "changelog.gz"));
    EXPECT_TRUE(MadeByGzip9n(root / "usr/share/man/man6/spindle-crash.6.gz"));
    // The changelog's newest entry is this version's.
    ProcessResult changes = RunProcess("/bin/gzip", {"-dc", (doc / "changelog.gz").string()});
    EXPECT_EQ(changes.out.rfind("spindle-crash (" + std::string(SC_PROJECT_VERSION) + ") ", 0), 0u)
        << changes.out;

    const fs::path metainfo = root / "usr/share/metainfo/com.spindlecrash.game.metainfo.xml";
    ProcessResult valid =
        RunProcess("/bin/sh", {"-c", "appstreamcli validate --no-net '" + metainfo.string() + "' 2>&1"});
    EXPECT_EQ(valid.exitCode, 0) << valid.out;
    const std::string xml = ReadText(metainfo.string());
    EXPECT_NE(xml.find("<content_rating type=\"oars-1.1\""), std::string::npos);
    EXPECT_NE(xml.find("<release version=\"" + std::string(SC_PROJECT_VERSION) + "\""), std::string::npos);
    EXPECT_EQ(xml.find("<screenshots>"), std::string::npos) << "no addresses were given";
}

}  // namespace
